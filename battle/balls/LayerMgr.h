#pragma once
// Render layers of touching balls. Balls share one plane, so two touching balls would cut into
// each other; each ball sits on a layer from 9 to 30 drawn by a camera of its own, and of two
// touching balls the one that moved up is drawn whole over the other. The layers follow the
// contacts the balls report: a contact begin may lift a ball (and the stack resting on it), a
// contact end lets it drop to one above its highest lower neighbour.
//
// The overlap lists are kept clean: a ball starts each spawn with empty lists, and a ball that
// leaves play (split, death, removal, clearing) is taken out of its neighbours' lists, each of
// which then drops as at a contact end.
class BaseBall;

class LayerMgr {
public:
    static LayerMgr& Instance() {
        static LayerMgr m;
        return m;
    }
    // `my` began touching `ball`; returns my's layer.
    int ReSetLayerUp(BaseBall* ball, BaseBall* my);
    // `my` stopped touching `ball`; returns my's layer.
    int ReSetLayerDown(BaseBall* ball, BaseBall* my);
    // One layer up, lifting first the higher neighbours that sit right above.
    void LayerUp(BaseBall* ball);
    // Down to one above the highest lower neighbour (or 9), the higher neighbours that sat right
    // above dropping the same way.
    void LayerDown(BaseBall* ball);
    // `ball` leaves play: out of its neighbours' lists (each then drops), its own lists emptied.
    void LeavePlay(BaseBall* ball);
};
