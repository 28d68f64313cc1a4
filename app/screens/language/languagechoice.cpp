/*
 * Reads the device's language once, at construction, as the constant property requires.
 */
#include "languagechoice.h"

#include "lang.h"

LanguageChoice::LanguageChoice(QObject *parent)
    : QObject(parent)
    , m_suggested(Lang::device())
{
}
