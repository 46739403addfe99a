#ifndef CARVELL_CONSUMER_APP_H
#define CARVELL_CONSUMER_APP_H

// True when the release's own forms of its exports were declared and linked.
bool release_forms_linked();

#endif
