// A fixture of a window that lists an exam's records: the window made and shown at set-up, and an
// exam looked up as a user does it, by Enter in the exam id box with the look-up answering that exam.
#pragma once

#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QLineEdit>

#include <memory>

namespace examwindowtest {

template <class Base, class Window>
class ExamWindowTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        w = std::make_unique<Window>();
        this->granted(w.get());
        support::showAsMenuWindow(*w);
    }
    void lookUp(const QString& code) {
        this->pickExam(code, "EXAM " + code);
        w->txtExamID->setText(code);
        cataloguetest::pressKey(w->txtExamID, Qt::Key_Return);
    }
    std::unique_ptr<Window> w;
};

}  // namespace examwindowtest
