// Writes a sample set of base images and font files for trying Typeloom.
#include "sampleset.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: typeloom-sample FOLDER\n";
        return 2;
    }
    const QString error = SampleSet::write(args.at(1));
    if (!error.isEmpty()) {
        err << "typeloom-sample: " << error << '\n';
        return 1;
    }
    return 0;
}
