// Profile codes: the form in which signs are written and matched against the text bases.
#include "method/sign_table.h"

#include "common/factors.h"

std::string MakeProfileCode(int factor, int liked, int disliked) {
    std::string code;
    if (factor >= 0 && factor < FactorCount)
        code = FactorNames[factor];
    code += LookUpSign(liked, disliked);
    code += '.';
    if (code.size() > ProfileCodeMax)
        code.resize(ProfileCodeMax);
    return code;
}
