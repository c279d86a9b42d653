#pragma once
// The one bridge to real-money payment on the Android side: a screen asks for a
// pay item with a callback; the Android side's answer reaches that callback once.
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
    void CallBack(const std::string& result);
    void PayPolicyFromAndroid(const std::string& policy);
    void IosResumePay(int payId) { m_PayId = payId; }
    void ResetPayOnclick() { m_inPay = false; }
    void AndroidInit() {}
};

} // namespace tavrin
