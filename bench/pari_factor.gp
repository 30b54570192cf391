\\ PARI/GP's factor on the polynomials that bench/bench.cpp's fast_factor_over_integers
\\ times (bench/worst_cases.hpp, complete_cases), in microseconds per call:
\\     gp -q bench/pari_factor.gp
cases = [ \
  ["swinnerton_dyer_16", x^16-136*x^14+6476*x^12-141912*x^10+1513334*x^8-7453176*x^6+13950764*x^4-5596840*x^2+46225], \
  ["x19_minus_1", x^19-1], \
  ["irreducible_degrees_2_to_5", (x^2+x+1)*(x^3-2)*(x^4+x+1)*(x^5-x+1)*(x^5+2*x^2+3)], \
  ["nineteen_linear_factors", (x-1)^5*(x+1)^5*(x-2)^3*(x+2)^3*(x-3)*(x+3)*(x-5)], \
  ["x4_plus_4", x^4+4]];
{
  for (k = 1, #cases,
    p = cases[k][2]; n = 0; start = getabstime();
    while (getabstime() - start < 1000, for (i = 1, 100, factor(p)); n += 100);
    printf("%-28s %8.1f us\n", cases[k][1], 1000.0 * (getabstime() - start) / n));
}
quit
