\\ PARI/GP's factor on what bench/bench.cpp times, in microseconds per call: the polynomials
\\ of fast_factor_over_integers (bench/worst_cases.hpp, complete_cases) and the factors that the
\\ plan of --explain hands to the factoriser in explain_cases (bench/bench.cpp), its nfroots on those
\\ of fast_whole_run_rational (rational_cases), then, when HARD_SET
\\ names the file that build/bench/hard_set_numbers writes, the numbers of
\\ fast_factorize_hard_set, with the median and the maximum (each number's best of 5 runs of
\\ at least 20 ms):
\\     ./build/bench/hard_set_numbers > /tmp/hard_set.txt && HARD_SET=/tmp/hard_set.txt gp -q bench/pari_factor.gp
cases = [ \
  ["swinnerton_dyer_16", x^16-136*x^14+6476*x^12-141912*x^10+1513334*x^8-7453176*x^6+13950764*x^4-5596840*x^2+46225], \
  ["x19_minus_1", x^19-1], \
  ["irreducible_degrees_2_to_5", (x^2+x+1)*(x^3-2)*(x^4+x+1)*(x^5-x+1)*(x^5+2*x^2+3)], \
  ["nineteen_linear_factors", (x-1)^5*(x+1)^5*(x-2)^3*(x+2)^3*(x-3)*(x+3)*(x-5)], \
  ["x4_plus_4", x^4+4], \
  ["most_divisors_degree_19 (its factor)", sum(k = 0, 9, x^(2*k))], \
  ["growing_zeros_degree_19 (its factor)", 7*x^12+9699690], \
  ["slowest_scan_degree_19", 2095133040*x^19+x+2113511400], \
  ["zeros_modulo_every_prime (its factor)", (x^2-2)*(x^2-3)*(x^2-6)]];
{
  for (k = 1, #cases,
    p = cases[k][2]; n = 0; start = getabstime();
    while (getabstime() - start < 1000, for (i = 1, 100, factor(p)); n += 100);
    printf("%-28s %8.1f us\n", cases[k][1], 1000.0 * (getabstime() - start) / n));
}
\\ nfroots, the rational roots, on the worst searches of --rational (rational_cases).
rational = [ \
  ["ten_thousand_fractions_zero_last", 1048576*x^3+1337056875*x^2+1048576*x+1337056875], \
  ["largest_fraction_search", 2100384000*x^3+x^2+x+2136781857], \
  ["slowest_scan_degree_19", 2095133040*x^19+x+2113511400], \
  ["zeros_modulo_every_prime", (x^2-2)*(x^2-3)*(x^2-6)*(43243200*x+36756721)]];
{
  for (k = 1, #rational,
    p = rational[k][2]; n = 0; start = getabstime();
    while (getabstime() - start < 1000, for (i = 1, 100, nfroots(, p)); n += 100);
    printf("%-28s %8.1f us (nfroots)\n", rational[k][1], 1000.0 * (getabstime() - start) / n));
}
{
  file = getenv("HARD_SET");
  if (file,
    numbers = readvec(file);
    for (part = 1, 2,
      set = if (part == 1, numbers[1..201], numbers[202..#numbers]);
      times = vector(#set, k,
        best = oo;
        for (run = 1, 5,
          n = 0; start = getabstime();
          while (getabstime() - start < 20, for (i = 1, 10, factor(set[k])); n += 10);
          best = min(best, (getabstime() - start) / n));
        best);
      times = vecsort(times);
      printf("hard set %-18s median %8.1f us   max %8.1f us\n", if (part == 1, "semiprimes", "primes"),
             1000.0 * times[#times \ 2 + 1], 1000.0 * times[#times])));
}
quit
