/*
 * Pays the income of one board slot again and again and floats the amount as a label. Awake
 * schedules the first Payout after 3 seconds, and each Payout schedules the next. The gold goes
 * both to the player record and to the manager's CarGold.
 */
#include "merge/ShowGold.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/StaticResets.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/EventMgr.h"
#include "framework/core/EventName.h"
#include "framework/core/PlayerModel.h"
#include "framework/core/SaveGame.h"
#include "framework/ui/NumShow.h"
#include "merge/GroupMgr.h"

using namespace engine;

VT_REGISTER_COMPONENT(ShowGold)
VT_STATIC_RESET([] { ShowGold::drawPause = nullptr; });

void ShowGold::Fields(FieldVisitor& v) {
    MonoBehaviour::Fields(v);
    v.Field("index", index);
}

void ShowGold::Awake() {
    text = GetComponent<TextMesh>();
    mesh = GetComponent<MeshRenderer>();
    if (MeshRenderer* m = mesh.get()) m->set_enabled(false);
    act = Tweens::NewSequence();
    act.AppendInterval(3.0f).AppendCallback([this] { Payout(); }).SetTarget(this);
}

void ShowGold::Payout() {
    GroupMgr* g = GroupMgr::instance.get();
    level = g ? g->Slot(index) : 0;
    // Empty slots and boxes pay nothing, but the next round is still scheduled below, so a tank
    // placed later starts earning.
    if (level > 0 && g) {
        const QualityConfig* row = g->Row(level);
        // Online 40 with multip 2 pays 80, shown in green; a missing row pays 0.
        gold = row ? row->Online * g->multip : 0;
        if (MeshRenderer* m = mesh.get()) m->set_enabled(true);
        if (TextMesh* t = text.get()) {
            t->color = g->multip == 1 ? Color(1, 1, 1, 1) : Color(0.30f, 0.95f, 0.35f, 1);
            t->text = "+ $" + NumShow::GetNumShow(gold, 2);
        }
        if (PlayerModel* r = SaveGame::GetPlayerModel().get()) r->gold += gold;
        g->CarGold += gold;
        EventMgr::DispachEvent(EventName::UPDATE_GOLD);
        // The object may be gone when the move ends, so the callback checks a Ref.
        Ref<ShowGold> self(this);
        Tweens::LocalMoveY(transform(), -4.0f, 0.5f).OnComplete([self] {
            ShowGold* s = self.get();
            if (!s) return;
            if (MeshRenderer* m = s->mesh.get()) m->set_enabled(false);
            // Without this return the next move to -4 would start at its own target and show no
            // motion.
            s->transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.3f));
        });
    }
    // drawPause, when set, replaces the random pause.
    time = drawPause ? drawPause(4.5f, 5.5f) : Random::Range(4.5f, 5.5f);
    act = Tweens::NewSequence();
    act.AppendInterval(time)
        .AppendCallback([this] {
            if (MeshRenderer* m = mesh.get()) m->set_enabled(false);
            Payout();
        })
        .SetTarget(this);
}
