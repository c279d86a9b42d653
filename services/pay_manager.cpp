/*
 * Sends pay requests to the Android side and leads each answer back to the callback that asked for
 * it. Pay numbers the request and remembers its item and callback; the answer comes in through the
 * handler registered in Awake, and CallBack matches it by number to the current request or to one
 * set aside in replaced_. Delivered or not, an answer is reported through payAnswered, whose last
 * argument is true when no callback received it.
 */
#include "services/pay_manager.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/services/android_side.h"
#include "profile/new_player_data.h"
#include "services/ad_helper.h"
#include "services/android_messages.h"

namespace tavrin {

using engine::CallLink;
using engine::LogLevel;
using engine::LogLine;

void PayManager::Awake() {
    Instance = this;
    AndroidMessages::Register("PayManager", this, [this](const std::string& method, const std::string& text) {
        if (method == "CallBack")
            CallBack(text);
        else if (method == "PayPolicyFromAndroid")
            PayPolicyFromAndroid(text);
        else
            LogLine(LogLevel::Warning) << "PayManager has no method " << method;
    });
}

void PayManager::OnDestroy() {
    AndroidMessages::Unregister("PayManager", this);
    // Cleared only if it still points here, so a newer instance keeps its place.
    if (Instance == this) Instance = nullptr;
}

void PayManager::Pay(int PayId, PayCallBack paycallback) {
    // A request made while another blocks is dropped, and its callback is not kept.
    if (m_inPay) return;
    m_inPay = true;
    // A timer left from an earlier request would otherwise lift the block of this one before its
    // second is over.
    CancelInvoke();
    // a lost answer blocks new requests for a second at most
    Invoke("ResetPayOnclick", 1.f, [this] { ResetPayOnclick(); });
    LogLine(LogLevel::Info) << "PayId : " << PayId;
    if (current_ && payCallBack) {
        // the request waiting so far keeps its own callback for a late answer
        Waiting& slot = replaced_[static_cast<size_t>(current_) % replaced_.size()];
        slot.transaction = current_;
        slot.payId = PayIdOf(current_);
        slot.callBack = std::move(payCallBack);
    }
    payCallBack = std::move(paycallback);
    m_PayId = PayId;
    // Numbers start at 1, which leaves 0 to mean no request. All of the request's state is set
    // before the Android call, so an answer arriving during that call already finds it.
    current_ = ++lastTransaction_;
    recent_[static_cast<size_t>(current_) % recent_.size()] = {current_, PayId};
    engine::AndroidSide::Get().Pay("PayManager", "CallBack", PayId, current_);
}

int PayManager::PayIdOf(int transaction) const {
    // Slots are reused every eight requests: request 9 overwrites request 1, and the stored number
    // then no longer matches, so the item of 1 reads as 0.
    const auto& r = recent_[static_cast<size_t>(transaction) % recent_.size()];
    return r.first == transaction ? r.second : 0;
}

void PayManager::CallBack(const std::string& message) {
    // "TRANSACTION:RESULT"; a message naming no request is nobody's answer
    int transaction = 0;
    const size_t colon = message.find(':');
    const char* b = message.data();
    const char* e = colon == std::string::npos ? b : b + colon;
    auto [ptr, ec] = std::from_chars(b, e, transaction);
    // The number must fill the whole part before the colon: "12:1" names request 12, while
    // "12a:1", ":1" and "0:1" are refused.
    if (colon == std::string::npos || ec != std::errc() || ptr != e || transaction <= 0) {
        LogLine(LogLevel::Warning) << "PayManager: an answer that names no request: " << message;
        CallLink(AdHelper::links().payAnswered, 0, message, 0, true);
        return;
    }
    const std::string result = message.substr(colon + 1);
    Waiting& old = replaced_[static_cast<size_t>(transaction) % replaced_.size()];
    // The current request stays as it is here, still waiting for its own answer.
    if (transaction != current_ && old.transaction == transaction && old.callBack) {
        // a replaced request answered at last: its own item, once
        PayCallBack cb = std::move(old.callBack);
        const int payId = old.payId;
        // The slot is emptied before the callback runs, so a repeated answer falls through to the
        // ignored case below.
        old = Waiting{};
        CallLink(AdHelper::links().payAnswered, payId, result, transaction, false);
        cb(payId, result);
        NewPlayerData::Instance().SaveData();
        return;
    }
    if (transaction != current_ || !payCallBack) {
        LogLine(LogLevel::Warning) << "PayManager: answer '" << result << "' to request " << transaction
                                   << " ignored: it is not the current request";
        CallLink(AdHelper::links().payAnswered, PayIdOf(transaction), result, transaction, true);
        return;
    }
    // The block and the current number are cleared before the callback, which may therefore start
    // a new payment itself.
    m_inPay = false;
    current_ = 0;
    const int payId = PayIdOf(transaction);
    CallLink(AdHelper::links().payAnswered, payId, result, transaction, false);
    // forgotten before it runs: a second answer to the same request finds nothing
    PayCallBack cb = std::move(payCallBack);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    payCallBack = nullptr;
    cb(payId, result);
    NewPlayerData::Instance().SaveData();
}

void PayManager::PayPolicyFromAndroid(const std::string& policy) {
    LogLine(LogLevel::Info) << "PayPolicyFromAndroid : " << policy;
    int value = 0;
    const char* b = policy.data();
    const char* e = b + policy.size();
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) --e;
    // from_chars accepts no leading blanks, hence the trimming above; a blank text fails here and
    // the stored policy stays.
    auto [ptr, ec] = std::from_chars(b, e, value);
    if (ec != std::errc() || ptr != e) {
        // an unreadable policy keeps the stored one
        LogLine(LogLevel::Warning) << "PayPolicyFromAndroid: not a number: " << policy;
        return;
    }
    NewPlayerData::Instance().SetPayPolicy(value);
}

} // namespace tavrin
