#pragma once
// One loaded configuration table: every cell keyed by column name + "_" + row id.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrin {

class NewIData {
public:
    using Map = std::unordered_map<std::string, std::string>;

    NewIData() = default;
    virtual ~NewIData() = default;
    NewIData(const NewIData&) = delete;
    NewIData& operator=(const NewIData&) = delete;

    // The cell, or the empty text when the table lacks the column or the row.
    // The reference stays valid until the table is reloaded.
    virtual const std::string& GetProperty(std::string_view name, int id) const;
    virtual const std::string& GetProperty(std::string_view name, std::string_view id) const;
    // Overwrites or adds the cell, in memory only.
    virtual void SetProperty(std::string_view name, int id, const std::string& newValue);
    virtual void SetProperty(std::string_view name, std::string_view id, const std::string& newValue);

    // Loads the text resource (a path below the content folder, "NewData/TaskData").
    void InitData(const std::string& fileName);
    // Replaces the table with the one in `content`. On failure the previous table is kept.
    void InitDataContent(std::string_view content);
    int GetDataRow() const { return DataRow; }
    // Authoring tool: writes the cells back into the table file at `fileName`,
    // using that file's header for the column order.
    void SetPropertyToFile(const std::string& fileName) const;
    // Touching a table's Instance loads it; this is the call for doing so on purpose.
    void JustInit() const {}

    const Map& dataTable() const { return DataTable; }

protected:
    // Typed cell readers; a missing cell fails as an unparsable one does.
    int Int(std::string_view column, int id) const;
    float Float(std::string_view column, int id) const;
    std::vector<int> IntList(std::string_view column, int id) const;  // empty cell: no entries
    const std::string& Text(std::string_view column, int id) const { return GetProperty(column, id); }
    // The column of a language family ("NameL" -> "NameL1".."NameL5") for the profile's language.
    const std::string& LanguageText(std::string_view family, int id) const;

    Map DataTable;
    int DataRow = 0;
    std::string source_ = "table";

private:
    mutable std::string key_;  // reused so a lookup does not allocate
};

// The table-class pattern: a lazily loaded process-wide Instance; a failed load
// leaves it empty so the next access tries again.
template <class T>
class Table : public NewIData {
public:
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }
    static bool IsLoaded() { return instance != nullptr; }
    // Drops the loaded table; the next Instance loads it again (tests switch content).
    static void ResetInstance() { instance.reset(); }
    void RefreshData() { InitData(T::kResource); }

protected:
    Table() { InitData(T::kResource); }

private:
    static inline std::unique_ptr<T> instance;
};

// The language column digit (1..5) for a profile language: 2..5 select themselves, all else 1.
int LanguageColumn(int language);

} // namespace tavrin
