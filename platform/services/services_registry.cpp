/*
 * Holds the one current advertising service, Android side and message receiver of the process. Get
 * creates a built-in default if nothing was set, while Set replaces the held object and destroys
 * the old one, so references from an earlier Get end there.
 */
#include "platform/core/log.h"
#include "platform/services/advertising_sdk.h"
#include "platform/services/android_side.h"
#include "platform/services/house_advert_sdk.h"
#include "platform/services/sandbox_store.h"

namespace engine {

namespace {
std::unique_ptr<AdvertisingSdk>& AdSlot() {
    // A static inside the function is built on first use, so callers do not depend on the order in
    // which globals are set up.
    static std::unique_ptr<AdvertisingSdk> sdk;
    return sdk;
}
std::unique_ptr<AndroidSide>& SideSlot() {
    static std::unique_ptr<AndroidSide> side;
    return side;
}
AndroidSide::MessageSink& Sink() {
    static AndroidSide::MessageSink sink;
    return sink;
}
} // namespace

AdvertisingSdk& AdvertisingSdk::Get() {
    if (!AdSlot()) AdSlot() = std::make_unique<HouseAdvertSdk>();
    return *AdSlot();
}
namespace {
unsigned g_adGeneration = 0;
} // namespace
void AdvertisingSdk::Set(std::unique_ptr<AdvertisingSdk> sdk) {
    AdSlot() = std::move(sdk);
    // Counts calls of Set only; the default made by Get leaves the number unchanged.
    ++g_adGeneration;
}
// Does not create the default, but is true once Get has done so.
bool AdvertisingSdk::IsSet() { return AdSlot() != nullptr; }
unsigned AdvertisingSdk::generation() { return g_adGeneration; }

AndroidSide& AndroidSide::Get() {
    if (!SideSlot()) SideSlot() = std::make_unique<SandboxStore>();
    return *SideSlot();
}
void AndroidSide::Set(std::unique_ptr<AndroidSide> side) { SideSlot() = std::move(side); }
bool AndroidSide::IsSet() { return SideSlot() != nullptr; }

void AndroidSide::SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

void AndroidSide::Deliver(const std::string& object, const std::string& method, const std::string& text) {
    if (!Sink()) {
        LogLine(LogLevel::Warning) << "Android side message to " << object << "." << method << " with no receiver";
        return;
    }
    auto sink = Sink();  // a receiver may replace the sink while it runs
    sink(object, method, text);
}

} // namespace engine
