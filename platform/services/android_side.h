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
    // (receiverObject, callbackMethod) naming the request: "TRANSACTION:1" paid,
    // "TRANSACTION:" and anything else not (AnswerText).
    virtual void Pay(const std::string& receiverObject, const std::string& callbackMethod, int payId,
                     int transaction) = 0;
    // The answer's text for a request: its transaction, ":" and the store's result.
    static std::string AnswerText(int transaction, const std::string& result) {
        return std::to_string(transaction) + ":" + result;
    }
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
