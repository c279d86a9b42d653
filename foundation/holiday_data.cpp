/*
 * Finds the first holiday row covering a date and counts the days left after it; rows whose date
 * cell does not parse are skipped.
 */
#include "foundation/holiday_data.h"

#include "foundation/convert_tool.h"

namespace tavrin {

int HolidayData::GetChineseHoliday(const DateTime& today) const {
    const int year = today.Year(), month = today.Month(), day = today.Day();
    if (year < 2018 || year > 2020 || GetDataRow() <= 0) return -1;
    const std::string column = "Y" + std::to_string(year);
    for (int id = 1; id <= GetDataRow(); ++id) {
        auto md = ConvertTool::StringToAnyTypeList<int>(GetYearHolidayStr(id, column), '/');
        if (!md || md->size() != 2) continue;
        const int first = (*md)[1];
        if ((*md)[0] == month && day >= first) {
            const int length = GetContinueDay(id);
            // With first day 5 and length 7, day 5 gives 6 and day 11 gives 0.
            if (first + length - 1 >= day) return first + length - day - 1;
        }
    }
    return -1;
}

} // namespace tavrin
