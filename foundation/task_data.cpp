#include "foundation/task_data.h"

namespace tavrin {

Task TaskData::GetTaskData(int id) const {
    Task t;
    t.id = id;
    t.day = Int("Day", id);
    t.name = Text("Name", id);
    t.time = static_cast<float>(Int("Time", id));
    // Conversations are optional: an empty cell means none.
    t.startConversationId = GetProperty("StartConversationId", id).empty() ? -1 : Int("StartConversationId", id);
    t.finishConversationId = GetProperty("FinishConversationId", id).empty() ? -1 : Int("FinishConversationId", id);
    (void)Int("NeedStar", id);  // must be a number, its value is not used
    t.needStar = 0;
    t.buildingId = Int("BuildingId", id);
    t.taskId = Int("TaskId", id);
    t.prepose = IntList("Prepose", id);
    t.next = IntList("Next", id);
    t.progress = Int("DayProgress", id);
    return t;
}

} // namespace tavrin
