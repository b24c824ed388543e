#include "battle/balls/LayerMgr.h"

#include "battle/balls/BaseBall.h"

int LayerMgr::ReSetLayerUp(BaseBall* /*ball*/, BaseBall* my) { return my->Layer(); }
int LayerMgr::ReSetLayerDown(BaseBall* /*ball*/, BaseBall* my) { return my->Layer(); }
