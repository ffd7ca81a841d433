#!/usr/bin/perl
# Reads a GNU ld map file and prints what each library and each object (or library member) puts
# into the program's file: the bytes of its input sections by output section, debug sections and
# .bss (which takes no room in the file) left out. Largest first; at most TOP objects.
#   size-report.pl MAP [TOP]
use strict;
use warnings;

my ($map, $top) = @ARGV;
$top //= 40;
open my $in, '<', $map or die "$map: $!\n";
my @columns = qw(.text .eh_frame .rdata .data .rsrc);
my (%object, %library);
my ($output, $pending) = ('', undef);
my $started = 0;
while (my $line = <$in>) {
  $started ||= $line =~ /^Linker script and memory map/;
  next unless $started;
  if ($line =~ /^(\.\S+)(?:\s+0x[0-9a-f]+\s+0x[0-9a-f]+)?\s*$/) { $output = $1; next; }
  # An input section whose name is too long for its column has address, size and file on the
  # next line.
  if (defined $pending) {
    add(hex $2, $3) if $line =~ /^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$/;
    undef $pending;
    next;
  }
  if ($line =~ /^ (?:\.\S+|COMMON)\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$/) { add(hex $1, $2); next; }
  $pending = 1 if $line =~ /^ (?:\.\S+|COMMON)\s*$/;
}

sub add {
  my ($size, $file) = @_;
  return if !$size || $output =~ /^\.(debug|bss|gnu_debuglink)/;
  $file =~ s{.*/}{};
  my $lib = $file =~ /^(.*?)\(.*\)$/ ? $1 : $file;
  my $column = (grep { $_ eq $output } @columns) ? $output : 'other';
  for my $row ($object{$file} //= {}, $library{$lib} //= {}) {
    $row->{$column} += $size;
    $row->{total} += $size;
  }
}

sub table {
  my ($title, $rows, $limit, $width) = @_;
  my @heads = ('total', @columns, 'other');
  printf "%-${width}s" . (" %9s" x @heads) . "\n", $title, @heads;
  my @keys = sort { $rows->{$b}{total} <=> $rows->{$a}{total} || $a cmp $b } keys %$rows;
  splice @keys, $limit if $limit && @keys > $limit;
  for my $key (@keys) {
    printf "%-${width}s" . (" %9d" x @heads) . "\n", substr($key, 0, $width), map { $rows->{$key}{$_} // 0 } @heads;
  }
}

table('library', \%library, 0, 28);
print "\n";
table('object or library member', \%object, $top, 56);
