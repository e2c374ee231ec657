#pragma once
// The postcode register: an XML file of Danish postcodes with their towns and municipalities,
// and of municipalities with their renumberings and yearly rates. TPostByKomLink reads it once
// into sorted lists and links up to four combos (postcode, town, municipality name and
// number): choosing a value in one selects the matching value in its partner, and the
// municipality combos may follow the chosen postcode or town. The combos are seen here through
// TRegisterCombo, which the window layer implements; the rules of linking live here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "store/objstream/objlist.h"

namespace lyro::app {

enum TListSortType : std::uint8_t { lstPost, lstCity, lstName, lstNo };
enum TXMLParseType : std::uint8_t { xmlptAll, xmlptPostCity, xmlptMunicipality };
// The four combo kinds, in the order the register keeps them.
enum TRegisterComboKind : std::uint8_t { rckPostNr, rckByNavn, rckKomNavn, rckKomNr };

// "lstPost", "lstCity", "lstName", "lstNo".
const char* ListSortTypeName(TListSortType sortBy);

// Element of the register's sorted lists.
class TBaseObj : public TSortedObjBase {
  public:
    const char* ClassName() const override { return "TBaseObj"; }
};

// A municipality number of a postcode.
class TKomNrObj : public TBaseObj {
  public:
    explicit TKomNrObj(std::int32_t komNr = 0) : KomNr(komNr) {}
    const char* ClassName() const override { return "TKomNrObj"; }
    bool Equals(const TSortedObjBase& item) const override;
    bool Less(const TSortedObjBase& item) const override;
    std::unique_ptr<TSortedObjBase> MakeCopy() const override;
    std::string ObjToStr() const override;
    std::int32_t KomNr;
};

// A postcode with its town and municipalities, ordered by postcode (lstPost) or by town name
// ignoring case (lstCity). Another sort key raises on creation.
class TPostNrByNavnObj : public TBaseObj {
  public:
    TPostNrByNavnObj(TListSortType sortBy, std::uint16_t postNr, const std::string& byNavn);
    const char* ClassName() const override { return "TPostNrByNavnObj"; }
    bool Equals(const TSortedObjBase& item) const override;
    bool Less(const TSortedObjBase& item) const override;
    std::unique_ptr<TSortedObjBase> MakeCopy() const override;
    std::string ObjToStr() const override;
    TListSortType SortBy;
    std::uint16_t PostNr;
    std::string ByNavn;
    TSortedObjList KomNrList;  // TKomNrObj
};

// A year's rates of a municipality, ordered by number, then year.
class TSatserObj : public TBaseObj {
  public:
    const char* ClassName() const override { return "TSatserObj"; }
    bool Equals(const TSortedObjBase& item) const override;
    bool Less(const TSortedObjBase& item) const override;
    std::unique_ptr<TSortedObjBase> MakeCopy() const override;
    std::string ObjToStr() const override;
    std::uint16_t KomNr = 0, Aar = 0;
    double AmtPct = 0, KommunePct = 0, KirkePct = 0, GrundskyldPr = 0, AmtGrundskyldPr = 0;
};

// A municipality with its rates, ordered by name ignoring case (lstName) or by number (lstNo).
// AssignFields, Equals and Less raise for a sort key of the postcode items.
class TKomObj : public TBaseObj {
  public:
    explicit TKomObj(TListSortType sortBy) : SortBy(sortBy) {}
    const char* ClassName() const override { return "TKomObj"; }
    void AssignFields(const std::string& navn, std::uint16_t komNr, std::uint16_t nytNr,
                      std::uint16_t foersteAar, std::uint16_t sidsteAar, std::uint16_t startAar);
    bool Equals(const TSortedObjBase& item) const override;
    bool Less(const TSortedObjBase& item) const override;
    std::unique_ptr<TSortedObjBase> MakeCopy() const override;
    std::string ObjToStr() const override;
    TListSortType SortBy;
    std::string Navn;
    std::uint16_t KomNr = 0, NytNr = 0, FoersteAar = 0, SidsteAar = 0, StartAar = 0;
    TSortedObjList SatsList;  // TSatserObj
};

// A renumbering: the old number applies as the new one from the first year.
class TKomSkiftObj : public TBaseObj {
  public:
    TKomSkiftObj(std::uint16_t gammelNr, std::uint16_t nytNr, std::uint16_t foersteAar)
        : GammelNr(gammelNr), NytNr(nytNr), FoersteAar(foersteAar) {}
    const char* ClassName() const override { return "TKomSkiftObj"; }
    bool Equals(const TSortedObjBase& item) const override;
    bool Less(const TSortedObjBase& item) const override;
    std::unique_ptr<TSortedObjBase> MakeCopy() const override;
    std::string ObjToStr() const override;
    std::uint16_t GammelNr, NytNr, FoersteAar;
};

class TPostByKomLink;

// A combo linked to the register, as the register sees it. Selecting by index never raises
// the change notification; SelectByText does when the selection changed.
class TRegisterCombo {
  public:
    explicit TRegisterCombo(TRegisterComboKind kind) : kind_(kind) {}
    virtual ~TRegisterCombo();
    TRegisterCombo(const TRegisterCombo&) = delete;
    TRegisterCombo& operator=(const TRegisterCombo&) = delete;

    TRegisterComboKind Kind() const { return kind_; }
    // Registers the combo with the register (nullptr: none); a combo of the same kind that the
    // register held before loses its link.
    void SetLink(TPostByKomLink* link);
    TPostByKomLink* Link() const { return link_; }
    // Selected when the combo is left with a text that is not an item.
    std::string DefaultValue;

    // Whether an item of the register is listed, and its text.
    virtual bool IsAccepted(const TBaseObj& item) const = 0;
    virtual std::string ItemText(const TBaseObj& item) const = 0;
    // Empties text and items, then adds every accepted item of the list in its order.
    virtual void FillItems(const TSortedObjList& list);
    // The index of the item equal to text ignoring case; -1 when none.
    int IndexOfText(const std::string& text) const;
    // The first item that begins with text ignoring case becomes selected (an empty text
    // removes the selection); a changed selection raises the change notification.
    void SelectByText(const std::string& text);
    // Leaving the combo: a text that is not an item gives way to DefaultValue when that is an
    // item, else to an empty text; unless the combo keeps it (KeepsUnlistedText).
    void DoExit();
    // Whether a text that is not an item stays: a postcode combo keeps any four-digit
    // postcode, and the town combo keeps any town while its postcode is one the register lacks
    // (the register is never complete for every customer's address).
    bool KeepsUnlistedText() const;
    // Tells the register of a change of text or selection.
    void CallNotifyChange();

    // What the window's combo does.
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int ItemCount() const = 0;
    virtual std::string Item(int index) const = 0;
    virtual int SelectedIndex() const = 0;
    // -1 removes the selection (and the text).
    virtual void SelectIndex(int index) = 0;
    virtual void ClearItems() = 0;
    virtual void AddItem(const std::string& text) = 0;
    // A sorted combo keeps its items in Danish order.
    virtual void SetSorted(bool sorted) = 0;

  private:
    friend class TPostByKomLink;
    TRegisterComboKind kind_;
    TPostByKomLink* link_ = nullptr;
};

class TPostByKomLink {
  public:
    // The component's information, as the makers' components carry it.
    static constexpr const char* kYear = "2005";
    static constexpr const char* kVersion = "1.00";
    static constexpr const char* kDescription =
        "Links a postcode combo (TPostNrComboBox), a town combo (TByNavnComboBox), a "
        "municipality-name combo (TKomNavnComboBox) and a municipality-number combo "
        "(TKomNrComboBox) to a register of postcodes, towns, municipality names and municipality "
        "numbers. Give XMLFile a valid XML document and AppYear a year above 2000 (initially the "
        "current year), optionally change XMLParseType (initially xmlptAll) and KomLinkToPostBy "
        "(initially true), then call ActivateLink.";

    TPostByKomLink();
    ~TPostByKomLink();
    TPostByKomLink(const TPostByKomLink&) = delete;
    TPostByKomLink& operator=(const TPostByKomLink&) = delete;

    const std::string& XMLFile() const { return xmlFile_; }
    // Nothing when equal after trimming; otherwise the file must exist ("XML file not found"),
    // unless loading is true (the form's own setting, taken as it is). The register is not read
    // again.
    void SetXMLFile(const std::string& fileName, bool loading = false);
    TXMLParseType XMLParseType = xmlptAll;
    std::uint16_t AppYear() const { return appYear_; }
    // Only a different year above 2000 is taken.
    void SetAppYear(std::uint16_t year);
    bool KomLinkToPostBy() const { return komLinkToPostBy_; }
    // A change relinks the municipalities to the postcode combo, else the town combo.
    void SetKomLinkToPostBy(bool value);
    const std::string& Version() const { return version_; }
    bool MustRead() const { return mustRead_; }

    // Reads the file on first use, then fills every linked combo from its list.
    void ActivateLink();
    // Reads a parsed register (the XML text) into the lists.
    void ReadDocument(const std::string& xmlText);

    // The town of a postcode; empty when none.
    std::string ByOfPostNr(int postNr) const;
    // The postcode of a town (ignoring case); -1 when none.
    int PostNrOfBy(const std::string& byNavn) const;
    // The number of a municipality, its successor's once AppYear has reached the first year of
    // the new number (-1 when none).
    int KomNrOfNavn(const std::string& navn) const;
    // The name of a municipality number, its successor's likewise (empty when none).
    std::string KomNavnOfNr(int komNr) const;
    // Whether the municipality is listed in AppYear.
    bool IsCurrent(const TKomObj& kom) const;

    // What a linked combo's change runs.
    void PostNrChanged();
    void ByNavnChanged();
    void KomNavnChanged();
    void KomNrChanged();
    void LinkMunicipalities(TRegisterCombo* source);

    const TSortedObjList& PostList() const { return postList_; }
    const TSortedObjList& CityList() const { return cityList_; }
    const TSortedObjList& NameList() const { return nameList_; }
    const TSortedObjList& NumberList() const { return numberList_; }
    const TSortedObjList& SkiftList() const { return skiftList_; }
    TRegisterCombo* Combo(TRegisterComboKind kind) const { return combos_[kind]; }

  private:
    friend class TRegisterCombo;
    void ClearLists();
    const TKomObj* KomOfNr(int komNr) const;

    std::string xmlFile_;
    std::uint16_t appYear_;
    bool komLinkToPostBy_ = true;
    std::string version_;
    bool mustRead_ = true;
    std::array<TRegisterCombo*, 4> combos_{};
    TSortedObjList postList_, cityList_, nameList_, numberList_, skiftList_;
};

// The postcode as its combo shows it: four digits, leading zeros added (800 gives "0800").
std::string PostNrText(int postNr);
// Whether a text is a postcode: four digits, blanks around them aside.
bool IsPostNrText(const std::string& text);

}  // namespace lyro::app
