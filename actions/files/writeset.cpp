#include "actions/files/writeset.h"

#include "actions/files/fileprobe.h"

#include <QFileInfo>

QString writeFailure(const QString &path, const QString &reason)
{
    return QStringLiteral("writing %1 failed: %2").arg(path, reason);
}

void WriteSet::addInput(const QString &path)
{
    if (!path.isEmpty())
        m_inputs << path;
}

int WriteSet::addTarget(const QString &path, const TargetRule &rule)
{
    Target target;
    target.path = path;
    target.rule = rule;
    m_targets << target;
    return m_targets.size() - 1;
}

bool WriteSet::check()
{
    for (int i = 0; i < m_targets.size(); ++i)
        checkTarget(i);
    return problem().isEmpty();
}

QString WriteSet::problem() const
{
    for (const Target &target : m_targets) {
        if (target.refusal.kind != WriteRefusal::None)
            return target.refusal.message;
    }
    return QString();
}

void WriteSet::checkTarget(int index)
{
    Target &target = m_targets[index];
    target.resolved = ResolvedTarget();
    target.refusal = WriteRefusal();
    target.identity.clear();
    const auto refuse = [&target](WriteRefusal::Kind kind, const QString &file, const QString &message,
                                  const QString &reason = QString(), int other = -1) {
        target.refusal = WriteRefusal { kind, file, message, reason, other };
    };
    const QString &path = target.path;

    // Once through the links; everything after this looks at the file at
    // their end, which is the one the writer gets.
    const WriteTarget end = resolveWriteTarget(path);
    if (!end.problem.isEmpty())
        return refuse(WriteRefusal::Unreachable, path, end.problem, end.problem);
    const FileProbe probe = probeFile(end.path);
    if (probe.kind == FileKind::Unreachable)
        return refuse(WriteRefusal::Unreachable, end.path, fileError(path, probe.reason), probe.reason);
    if (probe.kind == FileKind::Other)
        return refuse(WriteRefusal::NotRegular, end.path, QStringLiteral("%1 is not a regular file").arg(path));

    const QString leads = end.path == path ? QString() : QStringLiteral(" (it leads to %1)").arg(end.path);
    const QString identity = fileIdentity(end.path);
    for (const QString &input : qAsConst(m_inputs)) {
        if (probeFile(input).kind != FileKind::Missing && fileIdentity(input) == identity)
            return refuse(WriteRefusal::IsInput, input,
                          QStringLiteral("%1 would replace %2, which this run reads%3").arg(path, input, leads));
    }
    // Two targets that are one file: the second would undo the first.
    target.identity = identity;
    for (int other = 0; other < index; ++other) {
        const Target &earlier = m_targets.at(other);
        if (earlier.identity == identity)
            return refuse(WriteRefusal::SameTarget, earlier.path,
                          QStringLiteral("%1 and %2 are one file%3").arg(earlier.path, path, leads), QString(), other);
    }
    if (!target.rule.fileName.isEmpty() && QFileInfo(end.path).fileName() != target.rule.fileName)
        return refuse(
                WriteRefusal::OtherName, end.path,
                QStringLiteral("%1 leads to %2, not to a file named %3").arg(path, end.path, target.rule.fileName));
    if (target.rule.largestExisting >= 0 && probe.kind == FileKind::Regular && probe.size > target.rule.largestExisting)
        return refuse(WriteRefusal::TooLarge, end.path,
                      QStringLiteral("%1%2 holds %3 bytes, more than a whole %4 can hold (%5)")
                              .arg(path, leads)
                              .arg(probe.size)
                              .arg(target.rule.fileName.isEmpty() ? QStringLiteral("file written here")
                                                                  : target.rule.fileName)
                              .arg(target.rule.largestExisting));
    target.resolved.m_asked = path;
    target.resolved.m_path = end.path;
}
