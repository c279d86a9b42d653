#pragma once
// Rows of LanguageData that the code asks for by name (older rows are asked for
// by their number where they are used). "{0}" and "{1}" in a text are filled in.
namespace tavrin {

enum LanguageId : int {
    kNoThanksText = 80,          // the revive offer's "no thanks"
    kNeedText = 81,              // the daibi shop: what is missing
    kTownText = 82,              // results: back to the town
    kBuildText = 83,             // results: go building
    kTownScoreText = 84,         // the town's score caption
    kGetReadyText = 85,          // the overlay before running again
    kDailyMissionText = 86,      // the mission panel's title
    kGoText = 87,                // the mission panel's button
    kSplashTaglineText = 88,     // under the title of the splash picture
    kLoadingTownText = 89,       // the loading bar, on the way to the town
    kLoadingRunText = 90,        // the loading bar, on the way to the first run
    kStoreTitleText = 91,        // the desktop sandbox store ...
    kStoreNoticeText = 92,
    kStoreBuyText = 93,          // "Buy {0}?"
    kConfirmText = 94,
    kCancelText = 95,
    kStoreItemText = 96,         // "{0} for {1}": pay item and price
    kHouseAdvertText = 97,       // the desktop house adverts ...
    kHouseAdvertTitleText = 98,
    kHouseAdvertBodyText = 99,
    kCloseInText = 100,           // "You can close this in {0}"
    kCloseText = 101,
    kHouseVideoText = 102,
    kHouseVideoTitleText = 103,
    kRewardEarnedText = 104,
    kRewardInText = 105,         // "Reward in {0} s ..."
    kLanguageText = 109,         // the settings window's language caption
    kPackNameText = 110,         // the gift packs' names, 110 + gift type - 1 (five rows)
    kTavrincoinsText = 115,      // "{0} Tavrincoins": a daibi pay item
    kJewelsText = 116,           // "{0} Jewels": a jewel pay item
    kGetItText = 117,            // the gift panel's plain "get" button
    kInThisPackText = 118,       // the gift panel's content caption
    kNewCatText = 119,           // a character pack's cat
    kGuideOpenTasksText = 120,   // the town guide's captions ...
    kGuideFirstBuildText = 121,
    kGuideCloseTasksText = 122,
    kGuideCloseMissionsText = 123,
    kGuideCloseChestsText = 124,
    kGuideTapOnText = 125,       // under a caption that only explains
};

} // namespace tavrin
