#pragma once
// The one bridge to real-money payment on the Android side: a screen asks for a
// pay item with a callback; the Android side's answer reaches that callback once.
// Each request has its own transaction id, and the store's answer names it: a second
// answer to a request (a late second "1") pays nothing, and an answer never reaches
// another request's callback.
#include <array>
#include <functional>
#include <string>

#include "platform/core/behaviour.h"

namespace tavrin {

class PayManager : public engine::Behaviour {
public:
    using PayCallBack = std::function<void(int payId, const std::string& result)>;

    static inline PayManager* Instance = nullptr;
    static inline const char* m_packageName = "com.mornfal.tv";
    static inline const char* m_getObjFunname = "getInstance";

    int m_PayId = 0;
    bool m_inPay = false;
    PayCallBack payCallBack;

    void Awake() override;
    void OnDestroy() override;

    void Pay(int PayId, PayCallBack paycallback);
    // The store's message "TRANSACTION:RESULT"; only the current request's answer counts.
    void CallBack(const std::string& message);
    void PayPolicyFromAndroid(const std::string& policy);
    void IosResumePay(int payId) { m_PayId = payId; }
    void ResetPayOnclick() { m_inPay = false; }
    void AndroidInit() {}

    // the request waiting for its answer (0: none)
    int currentTransaction() const { return current_; }

private:
    int PayIdOf(int transaction) const;
    int lastTransaction_ = 0, current_ = 0;
    // the last requests' pay items, for the trace of a late answer
    std::array<std::pair<int, int>, 8> recent_{};
    // requests replaced by a newer one before their answer came: a paid one still gets
    // its own item (the oldest is forgotten when a fifth comes). The item is kept here, not
    // looked up in recent_, which forgets a request after eight newer ones.
    struct Waiting {
        int transaction = 0;
        int payId = 0;
        PayCallBack callBack;
    };
    std::array<Waiting, 4> replaced_{};
};

} // namespace tavrin
