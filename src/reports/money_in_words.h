#pragma once

#include <QString>

// The word forms of a currency as its Currency row gives them.
struct TMoneyWordForms
{
    QString Nominative;     // for 1
    QString Genitive;       // for 2 to 4
    QString GenitivePlural; // for every other count
    int Gender = 0;         // 0 masculine, 1 feminine, 2 neuter
    int Decimals = 2;       // digits of the fraction; 0: no fraction
};

// An amount in Russian words with the currency word and the fraction in digits, the sign dropped:
// 1234.5 roubles give "Одна тысяча двести тридцать четыре рубля 50". Empty from 10^15 on.
// A fraction that rounds to a whole unit is carried into it (1.995 gives "Два рубля 00").
QString MoneyInWordsRus(double amount, const TMoneyWordForms& currency);
