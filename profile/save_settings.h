#pragma once
// Settings of the save file, chosen for this build. Logic reads them from here only.
#include <array>
#include <string_view>

namespace tavrin::save_settings {

// Name of the save file in the data folder and of the template below "NewData/".
inline constexpr std::string_view kDataFileName = "NewPlayerData";
inline constexpr std::string_view kTemplateFolder = "NewData/";

// Whether the save text is DES-encrypted. Off: the save stays readable JSON.
inline constexpr bool kUseDes = false;
// Completes the DES password while no device identifier is known (8 characters).
inline constexpr std::string_view kDesFallbackPassword = "tAvR1n.c";
// The DES initialisation vector.
inline constexpr std::array<unsigned char, 8> kDesIV = {0x54, 0x61, 0x76, 0x72, 0x69, 0x6E, 0x17, 0x2A};

// Flush each save to the storage before it replaces the old one, so even a power cut
// leaves the old or the new save. Costs about a millisecond per save on a desktop disk.
inline constexpr bool kSyncToDisk = true;

// Beside the save: the previous good save, the file being written, and the
// prefix of a save that could not be read (kept for the player's sake, never deleted).
inline constexpr std::string_view kBackupSuffix = ".bak";
inline constexpr std::string_view kTempSuffix = ".tmp";  // as engine::AtomicFile writes it
inline constexpr std::string_view kUnreadableSuffix = ".unreadable-";

} // namespace tavrin::save_settings
