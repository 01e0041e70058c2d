#ifndef IMAGEVERIFIER_H
#define IMAGEVERIFIER_H

#include <QString>
#include <QVector>

struct FontGroup;

// How an existing font image compares with what a build from its base image
// and font files must give: each slot's range holds its font file's bytes
// (the base image's where the file is missing or ends early), every other
// byte the base image's, and the image is as long as the base image.
struct VerifyResult
{
    enum Problem { None, ImageMissing, BaseMissing, Unreadable };

    Problem problem = None;
    qint64 imageSize = 0;
    qint64 baseSize = 0;
    QVector<qint64> slotMismatch; // per slot: first differing image offset, or -1
    qint64 outsideMismatch = -1;  // first differing offset outside every slot, or -1

    bool ok() const;
};

VerifyResult verifyImage(const FontGroup &group, const QString &imagePath, const QString &basePath,
                         const QString *fontFiles);

#endif // IMAGEVERIFIER_H
