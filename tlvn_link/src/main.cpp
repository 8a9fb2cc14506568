#include "tlvn_link/startup/runtime.hpp"

int main(int argc, char** argv) { tlvn_link::startup::run_program(argc, argv); }
