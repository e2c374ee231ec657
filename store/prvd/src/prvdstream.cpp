#include "store/prvd/prvdstream.h"

#include "store/prvd/kundelist.h"
#include "store/prvd/lande.h"
#include "store/prvd/oprlist.h"
#include "store/prvd/prvdblock.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"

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
    switch (id) {
        case TPrvdBaseObj::kId: return strm.LoadNew<TPrvdBaseObj>();
        case TPrvdDataBlockObj::kId: return strm.LoadNew<TPrvdDataBlockObj>();
        case TPrvdStamdataObj::kId: return strm.LoadNew<TPrvdStamdataObj>();
        case TPrvdOprObj::kId: return strm.LoadNew<TPrvdOprObj>();
        case TPrvdOprListObj::kId: return strm.LoadNew<TPrvdOprListObj>();
        case TPrvdKundeBlockObj::kId: return strm.LoadNew<TPrvdKundeBlockObj>();
        case TPrvdLandeObj::kId: return strm.LoadNew<TPrvdLandeObj>();
        case TPrvdLandeListObj::kId: return strm.LoadNew<TPrvdLandeListObj>();
        case TPrvdLbnrKommentarObj::kId: return strm.LoadNew<TPrvdLbnrKommentarObj>();
        case TPrvdOverfoerselObj::kId: return strm.LoadNew<TPrvdOverfoerselObj>();
        default: return nullptr;
    }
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

TPrvdObjLoad* TPrvdLoadListObj::GetLoader(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return loaders_[static_cast<std::size_t>(index)].get();
}

TPrvdLoadListObj* PrvdLoadList() { return g_loadList.get(); }
void CreatePrvdLoadList() { g_loadList = std::make_unique<TPrvdLoadListObj>(); }
void FreePrvdLoadList() { g_loadList.reset(); }

}  // namespace lyro
