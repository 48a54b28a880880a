/*
 * Hands the arguments over and returns the program's exit status.
 */
#include "app/ZanvoApp.h"

int main(int argc, char** argv)
{
    return zanvo::RunZanvoStudio(argc, argv);
}
