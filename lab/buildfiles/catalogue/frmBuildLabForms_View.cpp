/*
 * Builds a fixed-size dialog of two orange-filled frames: one holds a centred heading label and
 * the other a picture box of fixed size, with a Close button below. The constructor lays out the
 * widgets only. Form_Load then writes the stored title and loads the picture for the stored
 * number, so both setters must be called before the window loads. The window starts short and is
 * made taller at load.
 */
#include "lab/buildfiles/catalogue/frmBuildLabForms_View.h"

#include "lab/shared/formhelpers.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lab {

namespace {
QFrame* orangeFrame(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    // Both frames share this orange fill.
    modGlobal::FillBackground(frame, QColor(0xFF, 0xA5, 0x00));
    return frame;
}
}  // namespace

frmBuildLabForms_View::frmBuildLabForms_View(QWidget* parent) : BuildFileWindow(parent) {
    setObjectName(QStringLiteral("frmBuildLabForms_View"));
    setWindowTitle(QStringLiteral("View Result Format"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);
    QFrame* band = orangeFrame(this, QStringLiteral("fraHeader"));
    auto* bandLayout = new QVBoxLayout(band);
    lblHeader = new QLabel(QStringLiteral("Title"), band);
    lblHeader->setObjectName(QStringLiteral("lblHeader(0)"));
    lblHeader->setAlignment(Qt::AlignCenter);
    lblHeader->setFont(modGlobal::ReportFont(QStringLiteral("Arial"), 11.25, true));
    lblHeader->setStyleSheet(QStringLiteral("color: #000080;"));
    bandLayout->addWidget(lblHeader);
    root->addWidget(band);

    QFrame* pictureFrame = orangeFrame(this, QStringLiteral("fraPicture"));
    auto* pictureLayout = new QVBoxLayout(pictureFrame);
    imgFormat = new QLabel(pictureFrame);
    imgFormat->setObjectName(QStringLiteral("imgFormat"));
    imgFormat->setFrameShape(QFrame::Box);
    imgFormat->setAlignment(Qt::AlignCenter);
    imgFormat->setAutoFillBackground(true);
    // The picture box keeps one size whatever picture is loaded, converted from twips to pixels.
    imgFormat->setFixedSize(modGlobal::TwipsToPixels(9060), modGlobal::TwipsToPixels(6660));
    pictureLayout->addWidget(imgFormat);
    root->addWidget(pictureFrame);

    cmdClose = buildfile::Button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
    root->addWidget(cmdClose, 0, Qt::AlignRight);
    setCancelButton(cmdClose);
    // Close is also the cancel button, so the window closes the same way either way.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The starting height is small; Form_Load raises it to 8145 twips on each load, keeping the
    // width.
    resize(modGlobal::TwipsToPixels(9600), modGlobal::TwipsToPixels(915));
}

// Builds the resource path from the number, for example 12 gives ":/resultformats/12.png".
QString frmBuildLabForms_View::picturePath(int code) {
    return code == 0 ? QString() : QStringLiteral(":/resultformats/%1.png").arg(code);
}

void frmBuildLabForms_View::Form_Load() {
    lblHeader->setText(m_title);
    resize(width(), modGlobal::TwipsToPixels(8145));
    // m_shadowed lets the header shadow be drawn on the first load only, so loading the window
    // again does not draw it twice.
    if (!m_shadowed) {
        modGlobal::DrawHeaderShadow(this);
        m_shadowed = true;
    }
    // A number without a stored picture leaves the box empty, as 0 does.
    imgFormat->setPixmap(m_code == 0 ? QPixmap() : QPixmap(picturePath(m_code)));
}

}  // namespace lab
