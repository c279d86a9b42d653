#pragma once
#include "foundation/date_time.h"
#include "foundation/new_i_data.h"

namespace tavrin {

// Holidays: first day per year ("Y2019" = "2/5") and length.
class HolidayData : public Table<HolidayData> {
public:
    static constexpr const char* kResource = "NewData/HolidayData";
    const std::string& GetYearHolidayStr(int Id, const std::string& yearStr) const { return GetProperty(yearStr, Id); }
    int GetContinueDay(int Id) const { return Int("ContinueDay", Id); }
    // Holiday days left after today, or -1 outside a holiday (and outside 2018..2020).
    int GetChineseHoliday() const { return GetChineseHoliday(DateTime::Now()); }
    int GetChineseHoliday(const DateTime& today) const;
};

} // namespace tavrin
