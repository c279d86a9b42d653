// The small panels: the explanation of the game's loop in the player's language and
// its way out, the confirmation panel's close.
#include <gtest/gtest.h>

#include "foundation/language_data.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "profile/new_player_data.h"
#include "services/small_panels.h"
#include "tests/support/engine_fixture.h"

namespace tavrin::testing {
namespace {

// Shuts the engine down before dropping the profile and the language data, so panels that are
// still going away can use both. The two are process-wide and would otherwise carry the chosen
// language into the next test.
class SmallPanelsTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        NewPlayerData::ResetInstance();
        LanguageData::ResetInstance();
    }
};

TEST_F(SmallPanelsTest, TheExplanationSpeaksThePlayersLanguageAndLeadsBackToTheHero) {
    NewPlayerData::ResetInstance();
    NewPlayerData::Instance().SetLanguage(5);
    auto& go = engine::GameObject::Create("OutAllExplain");
    // The object stays inactive until its fields are wired and the language is set. Activating it
    // is what fills in the texts, so the tips must already point to Text components by then.
    go.SetActive(false);
    auto& e = go.AddComponent<OutAllExplain>();
    e.explainBG = &engine::GameObject::Create("explainBG");
    e.PlayerButton = &engine::GameObject::Create("PlayerButton");
    e.PlayerButton->SetActive(false);
    for (auto& t : e.tips) t = &engine::GameObject::Create("tip").AddComponent<engine::ui::Text>();
    go.SetActive(true);
    // Five steps sit at the even indices with "dann" between them at the odd ones, so an entry out
    // of order shows up as a wrong text.
    const std::array<const char*, 9> german = {"Lauf und sammle Münzen und Medaillen", "dann", "Öffne Schatztruhen",
                                               "dann", "Sammle Upgrade-Material", "dann",
                                               "Verbessere die Kräfte deiner Katze", "dann", "Lauf weiter und punkte höher!"};
    for (size_t i = 0; i < german.size(); ++i) EXPECT_EQ(e.tips[i]->text, german[i]) << "tips" << i + 1;
    e.Button_OutAll();
    EXPECT_FALSE(e.explainBG->activeSelf());
    EXPECT_TRUE(e.PlayerButton->activeSelf());
}

TEST_F(SmallPanelsTest, TheConfirmationPanelCloses) {
    auto& go = engine::GameObject::Create("confirmPanel");
    auto& c = go.AddComponent<ConFirm>();
    // The static pointer must be set as soon as the component is added, with no frame run in
    // between.
    EXPECT_EQ(ConFirm::intance, &c);
    c.CloseConfirmPanel();
    EXPECT_FALSE(go.activeSelf());
}

} // namespace
} // namespace tavrin::testing
