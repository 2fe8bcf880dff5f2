#pragma once

// Pictures of what a test shows. One switch saves them for a look: VR_PICTURES names the folder
// (nothing is saved without it). A compare against a control image writes the rendered picture, the
// control image and their difference where CI keeps them when it fails, and says where.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

/// The folder VR_PICTURES names; empty when pictures are not wanted.
inline QString PictureFolder()
{
    return qEnvironmentVariable("VR_PICTURES");
}

/// Saves the picture as <name>.png in the picture folder, when one is named.
inline void SavePicture(const QImage& image, const QString& name)
{
    const QString folder = PictureFolder();
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

/// Saves the widget's picture as <name>.png in the picture folder, when one is named.
inline void SavePicture(QWidget& widget, const QString& name)
{
    if (!PictureFolder().isEmpty())
        SavePicture(widget.grab().toImage(), name);
}

/// Where a failed compare writes its pictures: the folder VR_TEST_ARTIFACTS names, else Testing/Artifacts
/// in the build folder (the tests run from its tests/ folder).
inline QString ArtifactFolder()
{
    const QString named = qEnvironmentVariable("VR_TEST_ARTIFACTS");
    return named.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Testing/Artifacts"))
                           : named;
}

/// How far a picture may stray from its control image: a pixel differs when one of its colour
/// channels is off by more than MaxChannelDifference, and at most MaxDifferingPixels may differ.
struct TImageTolerance {
    int MaxChannelDifference = 0;
    qint64 MaxDifferingPixels = 0;
};

/// The pixels of the picture that differ from the control image beyond the tolerance, outside the
/// masked areas (what may differ between runs); -1 when the sizes differ.
inline qint64 DifferingPixels(const QImage& image, const QImage& expected, int maxChannelDifference,
                              const QList<QRect>& masks = {}, QImage* difference = nullptr)
{
    if (image.size() != expected.size())
        return -1;
    const QImage a = image.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    if (difference) {
        // The control image faded, every differing pixel in red.
        *difference = b.copy();
        difference->fill(Qt::white);
    }
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool masked = false;
            for (const QRect& mask : masks)
                masked = masked || mask.contains(x, y);
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            const bool differs = !masked && off > maxChannelDifference;
            differing += differs ? 1 : 0;
            if (difference) {
                const int grey = 192 + qGray(q) / 4;
                difference->setPixel(x, y, differs ? qRgb(255, 0, 0) : masked ? qRgb(160, 200, 255) : qRgb(grey, grey, grey));
            }
        }
    return differing;
}

/// Compares the picture with its control image; empty when it matches within the tolerance, else
/// what differs and where the rendered picture, the control image and their difference were written
/// (<name>.png, <name>-expected.png, <name>-difference.png).
inline QString CompareWithControlImage(const QImage& image, const QString& controlFile, const QString& name,
                                       const TImageTolerance& tolerance, const QList<QRect>& masks = {})
{
    const QImage expected(controlFile);
    if (expected.isNull())
        return QStringLiteral("no control image ") + controlFile;
    QImage difference;
    const qint64 differing = DifferingPixels(image, expected, tolerance.MaxChannelDifference, masks, &difference);
    if (differing >= 0 && differing <= tolerance.MaxDifferingPixels)
        return {};
    const QDir folder(ArtifactFolder());
    QDir().mkpath(folder.path());
    image.save(folder.filePath(name + QStringLiteral(".png")));
    expected.save(folder.filePath(name + QStringLiteral("-expected.png")));
    if (differing >= 0)
        difference.save(folder.filePath(name + QStringLiteral("-difference.png")));
    const QString what = differing < 0 ? QStringLiteral("size %1x%2 against %3x%4")
                                             .arg(image.width()).arg(image.height()).arg(expected.width()).arg(expected.height())
                                       : QStringLiteral("%1 pixels differ (at most %2)").arg(differing).arg(tolerance.MaxDifferingPixels);
    return what + QStringLiteral("; pictures in ") + folder.filePath(name + QStringLiteral("*.png"));
}

} // namespace testsupport
