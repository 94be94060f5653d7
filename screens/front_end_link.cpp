/*
 * Keeps the one link the screens share; with none installed, asking for it is reported as a fatal
 * error.
 */
#include "screens/front_end_link.h"

#include "core/log.h"

namespace {
Front_End_Link* installed_link = nullptr;
}

Front_End_Link& Current_Front_End_Link()
{
    if (installed_link == nullptr)
        Report("NO CONNECTION TO THE SERVER IS BUILT INTO THIS CLIENT YET!!", REPORT_FATAL);
    return *installed_link;
}

void Set_Front_End_Link(Front_End_Link* link)
{
    installed_link = link;
}
