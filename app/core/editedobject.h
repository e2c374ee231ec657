#pragma once
// What an editing form needs of the business object it edits: a blank object of the same
// class for the backup copy, a copy of another object's state, validation by field group with
// the failing field's id, and the warnings of a field group. The domain's business objects
// provide these operations; tests use small scripted objects.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lyro::app {

class EditedObject {
public:
    virtual ~EditedObject() = default;
    // A new blank object of the same class, with no owner.
    virtual std::unique_ptr<EditedObject> NewInstance() const = 0;
    // Copies Source's state; Deep 1 includes the objects it owns. Raises EBusinessObjError
    // for an object of another class.
    virtual void Assign(const EditedObject& Source, std::uint8_t Deep, std::int32_t Param) = 0;
    // Checks the fields of group Stage; false with Message and, when known, ErrorFieldId (else
    // -1). Context is the form that asks (nullptr: none).
    virtual bool Validate(const void* Context, int Stage, std::uint8_t Deep, std::int32_t Param,
                          std::string& Message, int& ErrorFieldId) = 0;
    // Appends the warnings of group Stage.
    virtual void CollectWarnings(const void* Context, int Stage, std::uint8_t Deep,
                                 std::int32_t Param, std::vector<std::string>& Warnings) = 0;
};

}  // namespace lyro::app
