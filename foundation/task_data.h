/*
 * Reads town tasks by row, either one column at a time or gathered into a Task by GetTaskData.
 * Number readers throw FormatError on a missing or malformed cell, while text readers return empty
 * text for a missing one.
 */
#pragma once
#include "foundation/new_i_data.h"
#include "foundation/task.h"

namespace tavrin {

// The town tasks, rows 1..GetDataRow().
class TaskData : public Table<TaskData> {
public:
    static constexpr const char* kResource = "NewData/TaskData";
    Task GetTaskData(int id) const;
    int GetTaskId(int id) const { return Int("Id", id); }
    // Reads the day column, despite the name.
    int GetBuildId(int id) const { return Int("Day", id); }
    int GetTaskBuildingId(int id) const { return Int("BuildingId", id); }
    int GetTaskTaskId(int id) const { return Int("TaskId", id); }
    // The cell separates its numbers with ';', and an empty cell gives an empty list.
    std::vector<int> GetTaskPrepose(int id) const { return IntList("Prepose", id); }
    int GetTaskTime(int id) const { return Int("Time", id); }
    int GetTaskProgress(int id) const { return Int("DayProgress", id); }
    const std::string& GetIconPath(int Id) const { return Text("IconPath", Id); }
    const std::string& GetName(int Id) const { return Text("Name", Id); }
    int GetCoinNum(int Id) const { return Int("CostCoinNum", Id); }
    int GetJewelNum(int Id) const { return Int("CostJewelNum", Id); }
};

} // namespace tavrin
