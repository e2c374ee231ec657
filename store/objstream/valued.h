#pragma once
// The rule for classes the program never stores.
//
// A class that is never written to a file but has the object interface (AssignTo, Clone,
// IsEqual) because callers treat it as an object of the stream hierarchy keeps its values in
// one plain struct with defaulted copy and comparison, and derives through TValued: AssignTo
// copies the struct whole and IsEqual compares it whole, so no field is named twice and a
// field added to the struct is copied and compared without further code. Store writes the
// class id only (nothing of such a class reaches a file).
//
//   struct TMyRowValues {
//       std::string Name;
//       std::vector<double> Widths;
//       bool operator==(const TMyRowValues&) const = default;
//   };
//   class TMyRow : public TValued<TMyRow, TMyRowValues, TObjStrmBase> {
//   public:
//       LYRO_STORED_CLASS(TMyRow, 3050)   // id, ClassName, GetId, Clone
//   };
//
// A class that is stored names its fields once instead (objbase.h, fields.h). A value that
// needs no object interface at all is just the plain struct.
#include "store/objstream/objbase.h"

namespace lyro {

template <class Self, class Values, class Base>
class TValued : public Base, public Values {
  public:
    using ValueBase = Base;
    using ValueType = Values;

    const Values& ValuesOf() const { return *this; }
    Values& ValuesOf() { return *this; }

    void AssignTo(TObjBase& dest) const override {
        Base::AssignTo(dest);
        static_cast<Values&>(TObjBase::DestAs<Self>(dest)) = ValuesOf();
    }
    bool IsEqual(const TObjBase* other) const override {
        return Base::IsEqual(other) &&
               static_cast<const Values&>(static_cast<const Self&>(*other)) == ValuesOf();
    }
};

}  // namespace lyro
