#pragma once
// The business-object base of the domain model.
//
// Every object of the customer file is a TBusinessObj: a stored object with a name, an owner,
// the list of its dependants and one uniform set of operations (Init, Assign, SameAs,
// NewInstance, Validate, CollectWarnings, Calculate) through which editors, the calculation
// bridge and the reports drive it. TBusinessObjList is an owned or shared list of them.
//
// Life cycle: TBusinessObj::Create<T>(owner) makes a new object (Init with both parts);
// the stream's factory makes a blank object and calls Load, which runs Init(nullptr, part 0)
// before it reads the fields. Between Init and destruction the object is in the controller's
// LiveObjects. Owner and Dependants only record a relation; they own nothing.
//
// Adding a business class (see TBusinessObjList for a list, fieldmarks.h for the marks):
//
//   class TValutaLike : public TBusinessFielded<TValutaLike, TBusinessObj> {
//   public:
//       LYRO_BUSINESS_CLASS(TValutaLike, 16700)   // id, name, Clone, NewInstance, class test
//       template <class V> static void Fields(V& v) {
//           v(fields::ShortStr(&TValutaLike::Kode, "Kode").Default("DKK"));
//           v(fields::Double(&TValutaLike::Kurs, "Kurs").Default(100).Mark(dmark::SameRounded(4)));
//       }
//       void Init(TBusinessObj* owner, TInitParts parts) override;   // what the list can't say
//       std::string Kode;
//       double Kurs = 0;
//   };
//
// and the class in the domain's class list (domainclasses.h). Store, Load, AssignTo, IsEqual,
// the dumps, Assign and SameAs follow from the field list; the generic test covers the class.
// A field's default stands beside its name: `.Default(v)` is what Init part 0 gives it (and a
// load before it reads the field), `.Default(v, kInitPart1)` what Init part 1 gives it (a new
// object, and a load of a customer, for what an older layout lacks). Each Init override calls
// fields::ResetFields(*this, parts) after the inherited Init. A member initialiser holds a
// part-0 default too, for the factory's blank object (the generic test holds the two together).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/errors.h"
#include "domain/fieldmarks.h"
#include "domain/oldlayout.h"
#include "store/objstream/fields.h"
#include "store/objstream/objbase.h"

namespace lyro {

class TBusinessObj;

// The parts Init puts in their initial state: part 0 the plain fields and the registration,
// part 1 the defaults of the stored fields and the owned sub-objects.
using TInitParts = unsigned;
inline constexpr TInitParts kInitPart0 = 1;
inline constexpr TInitParts kInitPart1 = 2;
inline constexpr TInitParts kInitBoth = kInitPart0 | kInitPart1;

// Frees the object only when the entry owns it.
struct TItemDeleter {
    bool Owns = true;
    void operator()(TBusinessObj* obj) const;
};
// One entry of a business-object list: an owned object or a reference.
using TBusinessItemPtr = std::unique_ptr<TBusinessObj, TItemDeleter>;

// A list of references to business objects; with OwnsItems (fixed by the constructor) the
// list frees its items when it is destroyed or cleared.
class TBusinessObjBasicList {
  public:
    explicit TBusinessObjBasicList(bool ownsItems) : ownsItems_(ownsItems) {}
    TBusinessObjBasicList(const TBusinessObjBasicList&) = delete;
    TBusinessObjBasicList& operator=(const TBusinessObjBasicList&) = delete;

    bool OwnsItems() const { return ownsItems_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // EListError outside 0..Count-1.
    TBusinessObj* GetItem(int index) const;
    int Add(TBusinessObj* item);
    int IndexOf(const TBusinessObj* item) const;
    // Takes the first entry of the item out; its former index or -1. Frees nothing.
    int Remove(const TBusinessObj* item);
    void Delete(int index);
    // Takes out every entry for which leaves answers true (asked once per entry, in order),
    // keeping the order of the rest. Frees nothing.
    template <class Leaves>
    void RemoveIf(Leaves leaves) {
        auto keep = items_.begin();
        for (auto& entry : items_) {
            if (leaves(entry.get())) {
                (void)entry.release();
                continue;
            }
            if (&*keep != &entry) *keep = std::move(entry);
            ++keep;
        }
        items_.erase(keep, items_.end());
    }
    // Empties the list, freeing the items when the list owns them.
    void Clear() { items_.clear(); }

  private:
    bool ownsItems_;
    std::vector<TBusinessItemPtr> items_;
};

class TBusinessObj : public TFielded<TBusinessObj, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TBusinessObj, 9000)
    TBusinessObj() = default;
    // Leaves the owner's Dependants, clears the Owner of its own dependants and leaves the
    // controller's LiveObjects.
    ~TBusinessObj() override;

    // A new object of class T with that owner: Init(owner, both parts).
    template <class T>
    static std::unique_ptr<T> Create(TBusinessObj* owner) {
        auto obj = std::make_unique<T>();
        obj->Init(owner, kInitBoth);
        return obj;
    }

    template <class V>
    static void Fields(V& v) {
        v(fields::Byte(&TBusinessObj::AssignMode, "AssignMode")
              .Default(0)
              .Mark(dmark::kNoAssign | dmark::kNoSame));
        v(fields::Byte(&TBusinessObj::CompareMode, "CompareMode")
              .Default(0)
              .Mark(dmark::kNoAssign | dmark::kNoSame));
        v(fields::TaggedLongStr(&TBusinessObj::Name, "Name").Mark(dmark::kNoSame));
    }
    // The members no file holds (objbase.h); a descendant's list starts with its base's.
    template <class V>
    static void Unlisted(V& v) {
        v(&TBusinessObj::owner_, "owner_");
        v(&TBusinessObj::dependants_, "dependants_");
        v(&TBusinessObj::livePrev_, "livePrev_");
        v(&TBusinessObj::liveNext_, "liveNext_");
        v(&TBusinessObj::live_, "live_");
        v(&TBusinessObj::leaving_, "leaving_");
        v(&TBusinessObj::sweeping_, "sweeping_");
    }
    // Init(nullptr, part 0), then the stored fields.
    void Load(TStrmDskObj& strm) override;

    // Part 0: modes 0, Name the class name, empty Dependants, SetOwner(owner), registration.
    // Overrides call the inherited Init first.
    virtual void Init(TBusinessObj* owner, TInitParts parts);
    // Copies Source's state: Source must be of this object's class or a descendant, else
    // EBusinessObjError "%s er ikke assignment kompatibel med %s" and nothing is copied. The
    // base copies Name, and Source's Dependants references when AssignMode is not 0.
    virtual void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                        std::int32_t reserved2);
    // False when Other is not of this object's class or a descendant; CompareMode 0: true;
    // 1: the Dependants by reference; 2: pairwise by SameAs; another mode raises
    // EBusinessObjError "Der opstod en ukendt fejl" at the first pair. Name is not compared.
    virtual bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                        std::int32_t reserved2) const;
    // A new, initialised object of this object's class with that owner (not a copy).
    virtual std::unique_ptr<TBusinessObj> NewInstance(TBusinessObj* owner) const;
    // The base: Message empty, ErrorFieldId -1, true.
    virtual bool Validate(TBusinessObj*, std::uint8_t, bool, std::int32_t, std::string& message,
                          std::int32_t& errorFieldId) {
        message.clear();
        errorFieldId = -1;
        return true;
    }
    // The base adds nothing. True when Warnings holds no text after the call.
    virtual bool CollectWarnings(TBusinessObj* context, std::uint8_t stage, bool deep,
                                 std::int32_t reserved, std::vector<std::string>& warnings);
    // The base leaves Value unchanged.
    virtual void Calculate(TBusinessObj* context, bool deep, std::int32_t suppress,
                           std::int32_t kind, double& value);
    // Whether obj is an instance of this object's class or of a descendant of it.
    virtual bool IsInstanceOfMyClass(const TBusinessObj& obj) const;

    TBusinessObj* Owner() const { return owner_; }
    // Leaves the current owner's Dependants and joins the new owner's (nullptr: none).
    void SetOwner(TBusinessObj* newOwner);
    // SetOwner(newOwner) for every object of items in turn, with the same Dependants in the
    // same order, in one pass over each old owner's list: a paper's n movements cost O(n), not
    // O(n^2). Null entries are skipped.
    static void SetOwnerOfAll(const std::vector<TBusinessObj*>& items, TBusinessObj* newOwner);
    const TBusinessObjBasicList& Dependants() const { return dependants_; }

  private:
    // First after the class's table: a walk over a paper's many movements reads both.
    TBusinessObj* owner_ = nullptr;

  public:
    std::uint8_t AssignMode = 0;
    std::uint8_t CompareMode = 0;
    std::string Name;

  protected:
    // Takes every object of items out of its owner's Dependants and clears its Owner, in one
    // pass over each owner's list: a list freeing n dependants of one owner costs O(n), where
    // leaving one by one would cost O(n^2). Null entries are skipped.
    static void LeaveOwners(const std::vector<TBusinessObj*>& items);

  private:
    friend class TAppController;  // keeps the live objects' chain below
    void ForgetDependants();

    TBusinessObjBasicList dependants_{false};
    // The controller's chain of live objects.
    TBusinessObj* livePrev_ = nullptr;
    TBusinessObj* liveNext_ = nullptr;
    bool live_ = false;
    // LeaveOwners' marks: 1 the object leaves its owner, 2 its first entry is out; and the
    // owners whose list is swept.
    std::uint8_t leaving_ = 0;
    bool sweeping_ = false;
};

LYRO_FIELDED_EXTERN(TBusinessObj);

// Declares what every business class has: id, name, Clone, NewInstance and the class test.
#define LYRO_BUSINESS_CLASS(Name, Id)                                               \
    LYRO_STORED_CLASS(Name, Id)                                                     \
    bool IsInstanceOfMyClass(const TBusinessObj& obj) const override {              \
        return dynamic_cast<const Name*>(&obj) != nullptr;                          \
    }                                                                               \
    std::unique_ptr<TBusinessObj> NewInstance(TBusinessObj* owner) const override { \
        return TBusinessObj::Create<Name>(owner);                                   \
    }

// The stored operations and the business Assign and SameAs of a class derived from its field
// list: Assign and SameAs run the inherited operation (which checks the class) and then the
// class's own fields by their marks. A class with more to do overrides them and calls these.
template <class Self, class Base>
class TBusinessFielded : public TFielded<Self, Base> {
  public:
    // The inherited part, then the own fields the layout of the stream's block version holds
    // (oldlayout.h).
    void Load(TStrmDskObj& strm) override {
        Base::Load(strm);
        fields::LoadFields(static_cast<Self&>(*this), strm);
    }
    void Assign(const TBusinessObj& source, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) override {
        Base::Assign(source, deep, reserved1, reserved2);
        dfields::AssignFields(static_cast<const Self&>(source), static_cast<Self&>(*this), deep,
                              reserved1, reserved2);
    }
    bool SameAs(const TBusinessObj& other, bool deep, std::int32_t reserved1,
                std::int32_t reserved2) const override {
        return Base::SameAs(other, deep, reserved1, reserved2) &&
               dfields::SameFields(static_cast<const Self&>(*this), static_cast<const Self&>(other),
                                   deep, reserved1, reserved2);
    }
};

// The field operations of a business class, compiled once in its own library (see
// LYRO_FIELDED_EXTERN): LYRO_BUSINESS_FIELDED_EXTERN follows the class in its header.
#define LYRO_BUSINESS_FIELDED_EXTERN(Self)                 \
    extern template class TFielded<Self, Self::FieldBase>; \
    extern template class TBusinessFielded<Self, Self::FieldBase>
#define LYRO_BUSINESS_FIELDED_INSTANCE(Self)        \
    template class TFielded<Self, Self::FieldBase>; \
    template class TBusinessFielded<Self, Self::FieldBase>

}  // namespace lyro
