#pragma once
// Root of every object the program keeps in a file.
//
// TObjBase is the plain root; TObjStrmBase is the streamable branch: an object stores itself
// as its int16 class id followed by its fields (base class fields first) and is rebuilt in two
// phases: the stream's factory makes a blank object of the id, then calls the virtual Load,
// which reads the fields in exactly the order Store wrote them.
//
// Adding a stored class: name its fields once, in layout order (fields.h has TFielded, the
// codecs, marks and version bands), derive through TFielded, and add the class to its id
// range's list (classlist.h); Store, Load, AssignTo, IsEqual, the dumps and the factory follow.
//
//   class TMyThing : public TFielded<TMyThing, TObjStrmBase> {
//   public:
//       LYRO_STORED_CLASS(TMyThing, 12345)        // id, ClassName, GetId, Clone
//       template <class V> static void Fields(V& v) {
//           v(fields::Int32(&TMyThing::Count, "Count"));
//           v(fields::ShortStr(&TMyThing::Name, "Name").Since(110));  // added by version 110
//       }
//       std::int32_t Count = 0;
//       std::string Name;
//   };
//
// A member that no file holds (a cache, a mark, a result), or one a hand-written operation
// stores, is named in the class's Unlisted list, which begins with its base's:
//
//       template <class V> static void Unlisted(V& v) {
//           TMyBase::Unlisted(v);
//           v(&TMyThing::cache_, "cache_");
//       }
//
// The generic stored-class test (store/testing/storedcheck.h) finds a member in neither list.
//
// An operation that does not follow from the fields (an order-free comparison, a repair after
// loading: AfterLoad) is a hand-written override with a comment saying why.
//
// A class the program never stores keeps its values in one struct copied and compared whole
// (valued.h has the rule and TValued).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>

#include "store/util/exception.h"

namespace lyro {

class TStrmDskObj;

// Text collector of DumpToList (diagnostics; the caller supplies it).
class TDumpLines {
  public:
    virtual ~TDumpLines() = default;
    virtual void AddLine(int level, const std::string& text) = 0;
    virtual void AddField(int level, int width, const std::string& value,
                          const std::string& name) = 0;
    bool Enabled = true;
};

// Tree writer of DumpTree (diagnostics; the caller supplies it).
class TDumpTreeWriter {
  public:
    virtual ~TDumpTreeWriter() = default;
    virtual void OpenElement(const std::string& name, const std::string& text) = 0;
    virtual void CloseElement(const std::string& name, const std::string& text) = 0;
    virtual void WriteString(const std::string& name, const std::string& text) = 0;
    virtual void WriteInteger(const std::string& name, long long value) = 0;
    virtual void WriteFloat(const std::string& name, const std::string& format, double value) = 0;
    bool Enabled = true;
    bool CloseElements = true;
    int Level = 0;
    int ElementCount = 0;
};

namespace fields {
// The dumps a field takes part in (TObjStrmBase::kDumps: a class's default).
enum Dump : unsigned { kDumpNone = 0, kDumpList = 1, kDumpText = 2, kDumpTree = 4, kDumpAll = 7 };
}  // namespace fields

class TObjBase {
  public:
    TObjBase() = default;
    virtual ~TObjBase() = default;
    TObjBase(const TObjBase&) = delete;
    TObjBase& operator=(const TObjBase&) = delete;

    // The system's own name of the class ("TObjInteger").
    virtual const char* ClassName() const { return "TObjBase"; }

    virtual void EmptyHook() {}
    virtual std::string GetDescription() const;
    // Copies this object's own fields into dest (same class or a descendant).
    virtual void AssignTo(TObjBase& dest) const;
    // A new object of the class that implements Clone, with AssignTo applied.
    virtual std::unique_ptr<TObjBase> Clone() const;
    virtual void DumpToList(TDumpLines& lines, int level) const;
    virtual void DumpToText(std::ostream& f, int indent) const;
    virtual void PassDown() {}
    virtual bool ContainsText(const std::string& text, bool matchCase) const;
    // True when other is of exactly this object's class (descendants add their fields).
    virtual bool IsEqual(const TObjBase* other) const;

    // Called by IsEqual where it finds a difference; a place for a debugger's breakpoint.
    bool NotEqual() const { return true; }

  protected:
    // dest as T, or EInvalidCast when AssignTo is given an object of another class.
    template <class T>
    static T& DestAs(TObjBase& dest) {
        auto* d = dynamic_cast<T*>(&dest);
        if (d == nullptr)
            throw EInvalidCast(std::string("Invalid class typecast: ") + dest.ClassName());
        return *d;
    }
    // The part of IsEqual every class starts with: the same exact class.
    bool SameClass(const TObjBase* other) const {
        return other != nullptr && typeid(*other) == typeid(*this);
    }
};

class TObjStrmBase : public TObjBase {
  public:
    static constexpr std::int16_t kId = 100;
    // The dumps the fields of a class derived through TFielded take part in by default.
    static constexpr unsigned kDumps = fields::kDumpAll;
    const char* ClassName() const override { return "TObjStrmBase"; }
    std::string GetDescription() const override;
    std::unique_ptr<TObjBase> Clone() const override;

    // Writes the class id (through TStrmDskObj::WriteId) and, in descendants, the fields.
    virtual void Store(TStrmDskObj& strm);
    virtual std::int16_t GetId() const { return kId; }
    virtual void DumpTree(const std::string& name, TDumpTreeWriter& writer) const;
    virtual std::string GetValueText() const { return ""; }
    // The second phase of loading: the class id has been read; reads the fields.
    virtual void Load(TStrmDskObj& strm);
    // Runs once the factory has loaded the whole object: repairs of what was read.
    virtual void AfterLoad() {}

  protected:
    // Closes the element DumpTree opened, when this object is exactly of class T.
    template <class T>
    void CloseTreeElement(const std::string& name, TDumpTreeWriter& writer) const {
        if (typeid(*this) == typeid(T)) CloseTreeElementNow(name, writer);
    }
    void CloseTreeElementNow(const std::string& name, TDumpTreeWriter& writer) const;
};

// Declares what every stored class has: its id, its name, GetId and Clone.
#define LYRO_STORED_CLASS(Name, Id)                    \
    static constexpr std::int16_t kId = Id;            \
    const char* ClassName() const override {           \
        return #Name;                                  \
    }                                                  \
    std::int16_t GetId() const override {              \
        return kId;                                    \
    }                                                  \
    std::unique_ptr<TObjBase> Clone() const override { \
        auto copy = std::make_unique<Name>();          \
        AssignTo(*copy);                               \
        return copy;                                   \
    }

// Clone with the static type kept (the object must be of class T or a descendant whose
// Clone gives a T).
template <class T>
std::unique_ptr<T> CloneAs(const T& obj);

// The object as a T, taking it over; nullptr (and the object freed) when it is of another class.
template <class T, class B>
std::unique_ptr<T> OwnedAs(std::unique_ptr<B> obj) {
    T* t = dynamic_cast<T*>(obj.get());
    if (t == nullptr) return nullptr;
    obj.release();
    return std::unique_ptr<T>(t);
}

template <class T>
std::unique_ptr<T> CloneAs(const T& obj) {
    std::unique_ptr<T> c = OwnedAs<T>(obj.Clone());
    if (!c) throw EInvalidCast("Invalid class typecast");
    return c;
}

// Object guards.
inline bool IsValidObj(const TObjBase* obj) {
    return obj != nullptr;
}
template <class T>
bool IsObjOfClass(const TObjBase* obj) {
    return obj != nullptr && typeid(*obj) == typeid(T);
}
template <class T>
void FreeObjSafe(std::unique_ptr<T>& obj) noexcept {
    obj.reset();
}
// True when the first len bytes (0 to 32767) of a and b are equal.
bool SameBytes(const void* a, const void* b, int len);
inline const char* BoolToTrueFalse(bool b) {
    return b ? "TRUE" : "FALSE";
}

}  // namespace lyro
