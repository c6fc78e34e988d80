// The "<key>Grants" lists of the user record (grant ids joined by commas,
// oldest first). The ids read are joined back and must read back the same;
// a grant added after them is then listed.

#include "FuzzSupport.h"

#include "backend/GrantList.h"

#include <string>
#include <vector>

using namespace Ostrel;
using Ostrel::Backend::GrantList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Fuzz::Text(data, size);
    const std::vector<std::string> ids = GrantList::Parse(text);
    Fuzz::Expect(ids.size() <= GrantList::kKept, "more grants kept than the list holds", text);
    std::string joined;
    for (const std::string& id : ids) {
        Fuzz::Expect(GrantList::IsValidId(id), "an unusable grant id was read: " + id, text);
        if (!joined.empty()) joined += ',';
        joined += id;
    }
    Fuzz::Expect(GrantList::Parse(joined) == ids, "grant ids joined back read otherwise", text);

    GrantList list;
    Platform::FieldMap record{{GrantList::FieldOf("wallet/coin"), Platform::FieldValue(text)}};
    list.Load(record, "wallet/coin");
    Fuzz::Expect(list.ids() == ids, "the record's list reads otherwise than its text", text);
    const std::string next = list.With("fuzz-grant");
    list.Add("fuzz-grant");
    Fuzz::Expect(list.Contains("fuzz-grant") && GrantList::Parse(next) == list.ids(),
                 "an added grant is not listed as written", text);
    return 0;
}
