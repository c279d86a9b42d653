// libFuzzer: any text as a table either loads or fails with the loader's own errors;
// lookups and list cells then answer or fail with a format error.
#include <cstdint>
#include <string>

#include "foundation/convert_tool.h"
#include "foundation/errors.h"
#include "foundation/new_i_data.h"

namespace {
struct Probe : tavrin::NewIData {
    void Touch() {
        for (int id = 0; id <= GetDataRow() + 1; ++id) {
            for (const char* c : {"Name", "Value", "List", ""}) {
                (void)GetProperty(c, id);
                try {
                    (void)Int(c, id);
                } catch (const tavrin::FormatError&) {
                }
                try {
                    (void)IntList(c, id);
                } catch (const tavrin::FormatError&) {
                }
            }
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Probe t;
    try {
        t.InitDataContent(text);
    } catch (const tavrin::IndexError&) {
        return 0;
    } catch (const tavrin::DuplicateKeyError&) {
        return 0;
    }
    t.Touch();
    try {
        tavrin::ConvertTool::StringToAnyTypeList<int>(text, ';');
    } catch (const tavrin::FormatError&) {
    }
    try {
        tavrin::ConvertTool::StringToVector3(text, ',');
    } catch (const tavrin::FormatError&) {
    } catch (const tavrin::IndexError&) {
    }
    return 0;
}
