// A record of named values read by field name without regard to case, as the outside components
// hand back their search results (a doctor, an exam, a specimen ...).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace platform {

class Record {
public:
    Record() = default;
    bool isEmpty() const { return m_names.isEmpty(); }
    bool has(const QString& name) const { return indexOf(name) >= 0; }
    // Null when the field is absent.
    QVariant value(const QString& name) const {
        const int i = indexOf(name);
        return i < 0 ? QVariant() : m_values.at(i);
    }
    // Null and absent fields read as empty text.
    QString text(const QString& name) const {
        const QVariant v = value(name);
        return v.isNull() ? QString() : v.toString();
    }
    void set(const QString& name, const QVariant& v) {
        const int i = indexOf(name);
        if (i >= 0) {
            m_values[i] = v;
        } else {
            m_names.append(name);
            m_values.append(v);
        }
    }
    const QStringList& names() const { return m_names; }
    void clear() {
        m_names.clear();
        m_values.clear();
    }

private:
    int indexOf(const QString& name) const {
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    QStringList m_names;
    QVector<QVariant> m_values;
};

}  // namespace platform
