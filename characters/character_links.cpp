/*
 * Keeps the single shared link table, created on the first Get.
 */
#include "characters/character_links.h"

namespace tavrin {

CharacterLinks& CharacterLinks::Get() {
    static CharacterLinks l;
    return l;
}

void CharacterLinks::Reset() { Get().LinkTable::Reset(); }

} // namespace tavrin
