#pragma once
// The game's "Android side": the payment call and the exit call going out, and
// text messages to named scene objects coming back (payment results, the price
// policy, video results). Messages are delivered on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AndroidSide {
public:
    virtual ~AndroidSide() = default;
    // Starts a payment; the result later comes back as a message to
    // (receiverObject, callbackMethod): "1" paid, anything else not.
    virtual void Pay(const std::string& receiverObject, const std::string& callbackMethod, int payId) = 0;
    virtual void ExitGame() = 0;
    virtual const char* name() const = 0;

    using MessageSink = std::function<void(const std::string& object, const std::string& method, const std::string& text)>;
    // The game's receiver of messages; an implementation calls Deliver.
    static void SetMessageSink(MessageSink sink);
    static void Deliver(const std::string& object, const std::string& method, const std::string& text);

    // The process's Android side (the sandbox store unless another was set).
    static AndroidSide& Get();
    static void Set(std::unique_ptr<AndroidSide> side);
    static bool IsSet();
};

} // namespace engine
