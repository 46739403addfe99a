// Instrument-panel visibility's section tangent points: the 2003 release
// exports none (it holds them in a form of its own, used inside it), so
// hm_vd_vision/ipv.h finds nothing here. The current form
// (include/since2006/hm_vd_vision/ipv_section_tangents.h) is not on this
// release's path: a call written for it does not compile here.
#ifndef CARVELL_HM_VD_VISION_IPV_SECTION_TANGENTS_H
#define CARVELL_HM_VD_VISION_IPV_SECTION_TANGENTS_H

#endif
