/*
 * Ignores SIGXFSZ where the platform defines it; elsewhere does nothing.
 */
#include "program/filesizelimit.h"

#include <QtGlobal>

#include <csignal>

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
