/*
 * Copies a page style under a fresh name, and tells whether a page style gives its first page a
 * header or footer of its own. addTwinPageStyle inserts the new style into the document's page
 * styles first. It then copies every writable property except the header and footer texts and the
 * follow style. Those are set afterwards: the follow style, then the on and sharing switches in a
 * fixed order, then the texts through text copy.
 */
#include "TwinPageStyle.h"

#include "backends/office/connection/UnoBridge.h"

#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextCopy.hpp>

#include <string>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace vorvel::office {

namespace {

// Header and footer texts are copied as texts, the follow style is the twin's own.
bool copiedApart(const rtl::OUString& name)
{
    // Matches names such as HeaderText, HeaderTextLeft or FooterTextFirst. A Header or Footer
    // property ending otherwise, such as HeaderIsOn, is copied with the rest.
    return (name.startsWith("Header") || name.startsWith("Footer")) &&
           (name.endsWith("Text") || name.endsWith("TextLeft") || name.endsWith("TextFirst") || name.endsWith("TextRight"));
}

void copyText(const Reference<beans::XPropertySet>& from, const Reference<beans::XPropertySet>& to, const rtl::OUString& name)
{
    // The twin's own text object is filled from the original's; the property itself is never set.
    Reference<text::XTextCopy>(to->getPropertyValue(name), UNO_QUERY_THROW)
        ->copyText(Reference<text::XTextCopy>(from->getPropertyValue(name), UNO_QUERY_THROW));
}

bool flag(const Reference<beans::XPropertySet>& style, const char* name)
{
    // A value that is not a boolean reads as false.
    bool value = false;
    style->getPropertyValue(ascii(name)) >>= value;
    return value;
}

Reference<container::XNameContainer> pageStyles(const Reference<frame::XModel>& model)
{
    return Reference<container::XNameContainer>(
        Reference<style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)->getStyleFamilies()->getByName(ascii("PageStyles")),
        UNO_QUERY_THROW);
}

}  // namespace

bool hasFirstPageOfItsOwn(const Reference<frame::XModel>& model, const rtl::OUString& name)
{
    const Reference<beans::XPropertySet> style(pageStyles(model)->getByName(name), UNO_QUERY_THROW);
    // True only when a header or footer is on and the first page does not share it.
    return (flag(style, "HeaderIsOn") || flag(style, "FooterIsOn")) && !flag(style, "FirstIsShared");
}

rtl::OUString addTwinPageStyle(const Reference<frame::XModel>& model, const rtl::OUString& name)
{
    const Reference<container::XNameContainer> styles = pageStyles(model);
    const Reference<beans::XPropertySet> original(styles->getByName(name), UNO_QUERY_THROW);
    // Appends " 2" until the name is free: "Default" becomes "Default 2", or "Default 2 2" when
    // that exists.
    rtl::OUString twinName = name + ascii(" 2");
    while (styles->hasByName(twinName))
        twinName += ascii(" 2");
    const Reference<beans::XPropertySet> twin(
        Reference<lang::XMultiServiceFactory>(model, UNO_QUERY_THROW)->createInstance(ascii("com.sun.star.style.PageStyle")),
        UNO_QUERY_THROW);
    styles->insertByName(twinName, Any(twin));

    for (const beans::Property& property : original->getPropertySetInfo()->getProperties()) {
        // Read-only properties cannot be set; the texts and the follow style are handled after the
        // loop.
        if ((property.Attributes & beans::PropertyAttribute::READONLY) || copiedApart(property.Name) ||
            property.Name == "FollowStyle")
            continue;
        try {
            twin->setPropertyValue(property.Name, original->getPropertyValue(property.Name));
        } catch (const beans::UnknownPropertyException&) {
            // Listed but not settable on a style of its own: it keeps the default.
        } catch (const uno::RuntimeException&) {
            // Rethrown before the general catch, which would otherwise take a RuntimeException as
            // a uno::Exception.
            throw;
        } catch (const uno::Exception&) {
            // A value the new style refuses keeps the default.
        }
    }
    rtl::OUString follow;
    original->getPropertyValue(ascii("FollowStyle")) >>= follow;
    // A style that follows itself gets a twin that follows itself, e.g. A followed by A gives A 2
    // followed by A 2; any other follow is kept.
    twin->setPropertyValue(ascii("FollowStyle"), Any(follow == name ? twinName : follow));
    // Switching a header on resets its sharing, so the switches go again in this order.
    for (const char* flagName : {"HeaderIsOn", "FooterIsOn", "HeaderIsShared", "FooterIsShared", "FirstIsShared"})
        twin->setPropertyValue(ascii(flagName), original->getPropertyValue(ascii(flagName)));
    // Texts are copied only for a part that is on. The left text is copied only when the part is
    // not shared, the first-page text only when the first page is not shared.
    for (const char* part : {"Header", "Footer"}) {
        if (!flag(original, (std::string(part) + "IsOn").c_str()))
            continue;
        copyText(original, twin, ascii(part) + ascii("Text"));
        if (!flag(original, (std::string(part) + "IsShared").c_str()))
            copyText(original, twin, ascii(part) + ascii("TextLeft"));
        if (!flag(original, "FirstIsShared"))
            copyText(original, twin, ascii(part) + ascii("TextFirst"));
    }
    return twinName;
}

}  // namespace vorvel::office
