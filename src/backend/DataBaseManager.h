#pragma once
// DataBaseManager: the data layer over the cloud document store. It reads the
// user record at start and writes it one field at a time for every owner.
// Only its static events are declared so far.

#include "platform/cloud/FieldValue.h"
#include "platform/core/Routine.h"
#include "platform/event/Event.h"

#include <functional>
#include <string>

class DataBaseManager {
public:
    // ---- Events -------------------------------------------------------------
    // The single-field write of the user record ("group/field" = value). The
    // answer is the write routine, which the raiser runs on itself; the
    // completion is called with true when the store accepted the write. With
    // no data layer listening the answer is an empty routine and nothing is
    // written (the completion is never called).
    using GameUpdateUserField = Ostrel::Platform::Event<Ostrel::Platform::Routine(
        std::string groupName, std::string fieldName, Ostrel::Platform::FieldValue value,
        std::function<void(bool)> onComplete)>;
    static inline GameUpdateUserField OnUpdateUserField;
};
