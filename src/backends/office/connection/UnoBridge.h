#pragma once

// Small conversions between Qt and UNO types, for the office back end only.

#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <initializer_list>
#include <vector>

namespace vorvel::office {

namespace css = ::com::sun::star;

// Both sides are UTF-16, so nothing is lost either way.
inline rtl::OUString toOUString(const QString& text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

inline QString toQString(const rtl::OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

inline rtl::OUString ascii(const char* text) { return rtl::OUString::createFromAscii(text); }

inline css::beans::PropertyValue property(const char* name, const css::uno::Any& value)
{
    return css::beans::PropertyValue(ascii(name), -1, value, css::beans::PropertyState_DIRECT_VALUE);
}

inline css::uno::Sequence<css::beans::PropertyValue> properties(const std::vector<css::beans::PropertyValue>& values)
{
    return css::uno::Sequence<css::beans::PropertyValue>(values.data(), sal_Int32(values.size()));
}

inline css::uno::Sequence<css::beans::PropertyValue> properties(std::initializer_list<css::beans::PropertyValue> list)
{
    return properties(std::vector<css::beans::PropertyValue>(list));
}

// The office takes only absolute file URLs; a relative path is taken from
// this program's working folder.
inline rtl::OUString fileUrl(const QString& path)
{
    return toOUString(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// The local path of a file URL; empty for anything else.
inline QString localPath(const rtl::OUString& url)
{
    const QUrl parsed(toQString(url));
    return parsed.isLocalFile() ? parsed.toLocalFile() : QString();
}

inline QString message(const css::uno::Exception& e) { return toQString(e.Message); }

}  // namespace vorvel::office
