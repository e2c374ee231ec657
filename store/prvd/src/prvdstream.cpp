/*
 * Turns a class id read from a stream into an object. The base stream's classes are tried first,
 * then TPrvdClasses, then the loaders in one process-wide list in the order they were added; the
 * first to return an object wins. CreatePrvdLoadList must run before a loader is registered,
 * whereas creating objects works without the list.
 */
#include "store/prvd/prvdstream.h"

#include "store/prvd/prvdclasses.h"

namespace lyro {
namespace {
std::unique_ptr<TPrvdLoadListObj> g_loadList;
}

std::unique_ptr<TObjStrmBase> TPrvdStrmObj::CreateObj(std::int16_t id) {
    if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
    if (auto obj = CreatePrvdObj(id, *this)) return obj;
    if (g_loadList) {
        for (int i = 0; i < g_loadList->Count(); ++i) {
            if (auto obj = g_loadList->GetLoader(i)->CreateObj(id, *this)) return obj;
        }
    }
    return nullptr;
}

std::unique_ptr<TObjStrmBase> CreatePrvdObj(std::int16_t id, TStrmDskObj& strm) {
    return TPrvdClasses::Create(id, strm);
}

std::unique_ptr<TObjStrmBase> TPrvdObjLoad::CreateObj(std::int16_t, TStrmDskObj&) {
    return nullptr;
}

void TPrvdObjLoad::Register(std::unique_ptr<TPrvdObjLoad> loader) {
    if (!g_loadList) throw EObjError("TPrvdObjLoad.Register: PrvdLoadList not created");
    g_loadList->Add(std::move(loader));
}

void TPrvdLoadListObj::Add(std::unique_ptr<TPrvdObjLoad> loader) {
    if (loader) loaders_.push_back(std::move(loader));
}

// The list keeps ownership, so the pointer is good only until the list is freed or replaced.
TPrvdObjLoad* TPrvdLoadListObj::GetLoader(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return loaders_[static_cast<std::size_t>(index)].get();
}

TPrvdLoadListObj* PrvdLoadList() {
    return g_loadList.get();
}
void CreatePrvdLoadList() {
    // An existing list is destroyed along with its loaders, which then have to be registered
    // again.
    g_loadList = std::make_unique<TPrvdLoadListObj>();
}
void FreePrvdLoadList() {
    g_loadList.reset();
}

}  // namespace lyro
