#pragma once
// Checks the references an assembly function gave a screen, at the end of its
// build: each unset one is logged once per process as a warning naming the scene,
// the screen and the field, instead of the screen silently doing nothing later.
//
//   engine::SceneRefs("UIScene", "GameMainUI").Need("m_CoinNum", hud.m_CoinNum)
//                                             .Need("m_ScoreText", hud.m_ScoreText);
#include <string>
#include <string_view>

namespace engine {

class SceneRefs {
public:
    SceneRefs(std::string_view scene, std::string_view screen) : scene_(scene), screen_(screen) {}
    template <class T> SceneRefs& Need(const char* field, const T& ref) {
        if (!ref) Report(field);
        return *this;
    }
    // Unset references found by this check.
    int missing() const { return missing_; }

private:
    void Report(const char* field);
    std::string scene_, screen_;
    int missing_ = 0;
};

} // namespace engine
