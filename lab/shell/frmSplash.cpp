#include "lab/shell/frmSplash.h"

#include "lab/shared/exportplace.h"
#include "lab/shared/formhelpers.h"
#include "lab/shared/globals.h"
#include "lab/shared/modGlobal.h"
#include "lab/shell/frmLABMain.h"
#include "lab/shell/frmLabMenu.h"
#include "lab/shell/modShell.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace lab {

namespace {

// The log-in component's per-user connection values. A refused second instance puts them back as
// they were, so that the instance already running keeps reading its own user's values.
class ConnectionValuesSnapshot {
public:
    ConnectionValuesSnapshot() {
        try {
            platform::Registry& reg = platform::registry();
            for (const QString& key : keys()) {
                const QString v = reg.getSetting(app(), section(), key, absent());
                m_values << (v == absent() ? std::optional<QString>() : std::optional<QString>(v));
            }
            m_taken = true;
        } catch (const std::exception& e) {
            qDebug() << "connection values not read:" << e.what();
        }
    }
    void restore() const {
        if (!m_taken) return;
        try {
            platform::Registry& reg = platform::registry();
            const QStringList k = keys();
            for (int i = 0; i < k.size(); ++i) {
                if (m_values[i]) reg.saveSetting(app(), section(), k[i], *m_values[i]);
                else reg.deleteSetting(app(), section(), k[i]);
            }
        } catch (const std::exception& e) {
            qDebug() << "connection values not restored:" << e.what();
        }
    }

private:
    static QString app() { return QStringLiteral("TALVOR Current User"); }
    static QString section() { return QStringLiteral("Connection"); }
    static QString absent() { return QStringLiteral("\x01<absent>"); }
    static QStringList keys() {
        return {QStringLiteral("User"), QStringLiteral("Password"), QStringLiteral("Server"), QStringLiteral("Database")};
    }
    QVector<std::optional<QString>> m_values;
    bool m_taken = false;
};

void say(const QString& text, platform::MsgIcon icon, const QString& title = {}) {
    platform::msgBox(text, platform::MsgButtons::OK, icon, title);
}

}  // namespace

frmSplash::frmSplash() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Search Codes Initialization"));
    setAutoFillBackground(true);
    // Only the start window's own labels: the log-in dialog is its child and keeps its own colours.
    setStyleSheet(QStringLiteral("QWidget#frmSplash { background-color: #1f4e79; } "
                                 "QWidget#frmSplash > QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Visual Talvor - Laboratory Department"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont f = title->font();
    f.setPointSize(16);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title, 1);
    lblInitializing = new QLabel(QStringLiteral("Initializing Search Codes, Please Wait...."), this);
    lblInitializing->setObjectName(QStringLiteral("lblInitializing"));
    lblInitializing->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblInitializing);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(400);
    connect(Timer1, &QTimer::timeout, this, platform::inSession([this] { Timer1_Timer(); }));
    resize(460, 200);
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

frmSplash::~frmSplash() = default;

void frmSplash::Timer1_Timer() { lblInitializing->setVisible(!lblInitializing->isVisible()); }

bool frmSplash::Start() {
    Form_Load();
    close();
    Form_Unload();
    return m_handedOver;
}

void frmSplash::Form_Load() {
    try {
        loadSteps();
    } catch (const platform::DatabaseError& e) {
        mblnLoggedOn = false;
        say(e.description(), platform::MsgIcon::Critical);
    } catch (const std::exception& e) {
        mblnLoggedOn = false;
        say(QString::fromUtf8(e.what()), platform::MsgIcon::Critical);
    }
    Timer1->stop();
}

bool frmSplash::loadSteps() {
    auto& g = lab::G();
    mblnLoggedOn = false;
    Timer1->stop();

    const ConnectionValuesSnapshot before;
    auto user = shell::LogInCurrentUser(this);
    if (!user) return false;

    // The log-in comes first, as users know it; only then is a second instance refused, and it
    // leaves the running instance's lock and values as they were.
    if (platform::InstanceLock* lock = shell::instanceLock(); lock && !lock->tryLock()) {
        before.restore();
        say(QStringLiteral("Laboratory module already loaded!"), platform::MsgIcon::Information,
            QStringLiteral("Laboratory Module"));
        return false;
    }
    g.gobjCurrentUser = user;

    modGlobal::UseCurrentUserConnection();
    Timer1->start();
    show();
    // The steps below run one after the other without the event loop: between them the window is
    // painted and its label blinks, so that a slow step is seen to be under way. Input waits.
    const auto letBlink = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    letBlink();

    platform::Recordset info = lab::db().query(QStringLiteral("select * from Patient_Data..tbHospitalInfo"));
    if (!info.eof()) {
        g.gstrCompany = info.text(QStringLiteral("Company"));
        g.gstrAddress = info.text(QStringLiteral("address1"));
        g.gstrTitle = info.text(QStringLiteral("Title"));
        g.gstrTinNo = info.text(QStringLiteral("TinNo"));
        g.gstrMtsServerName = info.text(QStringLiteral("mtsservername"));
        g.gstrClientName = info.text(QStringLiteral("ClientName"));
        if (g.gstrClientName == QLatin1String("BXGH"))
            g.gstrAllowWalkInEntry = info.text(QStringLiteral("IsAllowWalkInEntry"));
    }

    modGlobal::LoadCanVerifyRight(lab::currentUser().Employeecode());

    platform::ComponentFactory& factory = *g.components;
    // The admission search is only created here; the windows that need it say so when it is absent.
    g.gobjPatientSearch = factory.createAdmissionSearch();
    letBlink();
    g.gobjCodeSearch = factory.createCodeSearch();
    if (!g.gobjCodeSearch) throw std::runtime_error("Cannot load the code search.");
    letBlink();
    g.gobjLabSearch = factory.createLabCodeSearch();
    if (!g.gobjLabSearch) throw std::runtime_error("Cannot load the laboratory code search.");
    letBlink();
    g.gobjRights = factory.createRightsPrompt();
    if (!g.gobjRights) throw std::runtime_error("Cannot load the rights dialog.");
    letBlink();
    g.gobjListDrugs = factory.createSuppliesList();
    letBlink();
    g.gobjDrug = factory.createSupplyRecord();
    letBlink();

    modGlobal::InitCodeSearch();
    letBlink();

    const auto connection = lab::currentUser().SQLConnection();
    if (!g.gobjListDrugs || !g.gobjListDrugs->InitConnection(connection)) {
        say(QStringLiteral("Cannot load supplies list."), platform::MsgIcon::Critical);
        return false;
    }
    if (!g.gobjDrug || !g.gobjDrug->InitConnect(connection)) {
        say(QStringLiteral("Cannot load supplies information."), platform::MsgIcon::Critical);
        return false;
    }
    letBlink();

    modGlobal::InitCodeSearch();

    Timer1->stop();
    lblInitializing->hide();
    mblnLoggedOn = true;
    modGlobal::LogUserAction(lab::currentUser().Employeecode(), QStringLiteral("LOGGED ON LAB MODULE"));
    // What an earlier run, stopped while it put an export in place, left beside the file is kept
    // under names the user can read, and he is told once.
    if (const QString kept = lab::exportplace::keepWhatStoppedPlacingsLeft(); !kept.isEmpty())
        say(kept, platform::MsgIcon::Information);
    return true;
}

void frmSplash::Form_Unload() {
    if (!mblnLoggedOn || m_handedOver) return;
    m_handedOver = true;
    const QString station = lab::currentUser().station();
    if (shell::IsWholeLaboratoryStation(station)) {
        frmLABMain& main = frmLABMain::instance();
        modGlobal::OpenMaximized(&main);
        main.show();
        main.raise();
        main.activateWindow();
    } else {
        frmLabMenu::ShowForStation(station);
    }
}

}  // namespace lab
