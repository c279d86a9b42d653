/*
 * Holds one town task as plain data, where a conversation id of -1 means none.
 */
#pragma once
#include <string>
#include <vector>

namespace tavrin {

// A town task (one construction step).
struct Task {
    int id = 0;
    int day = 0;
    std::string name;
    float time = 0.f;
    int startConversationId = -1;
    int finishConversationId = -1;
    int needStar = 0;
    int buildingId = 0;
    int taskId = 0;
    std::vector<int> prepose;
    std::vector<int> next;
    int progress = 0;
    std::string iconPath;
    // Static, so these two are shared by all tasks.
    static inline int coinNum = 0;
    static inline int jewelNum = 0;
};

} // namespace tavrin
