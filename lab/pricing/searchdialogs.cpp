/*
 * Builds the common layout of the two search dialogs: a bold heading, a framed search box, a
 * framed list that takes the spare height, and Select and Cancel at the bottom right.
 * searchOnEnter runs a dialog's search on Enter and shows any failure.
 */
#include "lab/pricing/searchdialogs.h"

#include "platform/dialogs.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace lab::searchdialog {

Parts build(QDialog& dialog, QWidget* list, const Layout& layout) {
    Parts p;
    p.heading = new QLabel(layout.heading, &dialog);
    p.heading->setObjectName(layout.headingName);
    QFont f = p.heading->font();
    f.setBold(true);
    // The heading font is 1.4 times the dialog's size.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    p.heading->setFont(f);

    p.searchFrame = new QGroupBox(layout.searchFrame, &dialog);
    // Both dialogs share the fixed names "fraSearch" and "cmdSelect"; only the other names come
    // from the layout.
    p.searchFrame->setObjectName(QStringLiteral("fraSearch"));
    p.searchBox = new QLineEdit(p.searchFrame);
    p.searchBox->setObjectName(layout.searchBoxName);
    auto* searchLayout = new QHBoxLayout(p.searchFrame);
    searchLayout->addWidget(p.searchBox);

    p.listFrame = new QGroupBox(layout.listFrame, &dialog);
    p.listFrame->setObjectName(layout.listFrameName);
    // The list is reparented into the frame, whatever parent its creator gave it.
    list->setParent(p.listFrame);
    auto* listLayout = new QVBoxLayout(p.listFrame);
    listLayout->addWidget(list);

    p.select = new QPushButton(QStringLiteral("&Select"), &dialog);
    p.select->setObjectName(QStringLiteral("cmdSelect"));
    p.cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    p.cancel->setObjectName(layout.cancelName);
    // Without auto-default, Enter in a QDialog does not press either button.
    p.select->setAutoDefault(false);
    p.cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(p.select);
    buttons->addWidget(p.cancel);
    auto* main = new QVBoxLayout(&dialog);
    main->addWidget(p.heading);
    main->addWidget(p.searchFrame);
    // A stretch of 1 gives the list all extra height.
    main->addWidget(p.listFrame, 1);
    main->addLayout(buttons);
    return p;
}

void searchOnEnter(QLineEdit* box, std::function<void(const QString&)> search) {
    QObject::connect(box, &QLineEdit::returnPressed, box, platform::inSession([box, search = std::move(search)] {
        try {
            search(box->text());
        } catch (const std::exception& e) {
            platform::showError(QString::fromUtf8(e.what()));
        }
    }));
}

}  // namespace lab::searchdialog
