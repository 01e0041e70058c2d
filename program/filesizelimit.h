#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

// A write past the process's file size limit (ulimit -f) kills the process
// with SIGXFSZ unless the signal is ignored; ignored, the write fails with
// "File too large" and the failure is reported like any other. Programs that
// write images call this first.
void ignoreFileSizeSignal();

#endif // FILESIZELIMIT_H
